"""Prints "Class.test_method" for every test method in the given test files, without importing them
(CMake runs this at configure time to register one ctest test per case).

A class also runs the test methods of the classes it derives from in the same file, so a subclass that
only changes a setting (`compositor = False`, say) runs every case again under it.

With --wayland first, prints only the cases that also run under Wayland (see wayland_cases)."""

import ast
import os
import sys

from wayland_cases import x11_only


def own_tests(node):
    return [item.name for item in node.body if isinstance(item, ast.FunctionDef) and item.name.startswith("test")]


paths = sys.argv[1:]
only_wayland = paths[:1] == ["--wayland"]
if only_wayland:
    paths = paths[1:]
for path in paths:
    stem = os.path.splitext(os.path.basename(path))[0]
    with open(path, encoding="utf-8") as source:
        tree = ast.parse(source.read(), path)
    tests = {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            inherited = [name for base in node.bases if isinstance(base, ast.Name) for name in tests.get(base.id, [])]
            names = own_tests(node)
            tests[node.name] = [name for name in inherited if name not in names] + names
            for name in tests[node.name]:
                if not (only_wayland and x11_only(stem, node.name, name)):
                    print(f"{node.name}.{name}")
