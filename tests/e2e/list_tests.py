"""Prints "Class.test_method" for every test method in the given test files, without importing them
(CMake runs this at configure time to register one ctest test per case).

A class also runs the test methods of the classes it derives from in the same file, so a subclass that
only changes a setting (`compositor = False`, say) runs every case again under it."""

import ast
import sys


def own_tests(node):
    return [item.name for item in node.body if isinstance(item, ast.FunctionDef) and item.name.startswith("test")]


for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as source:
        tree = ast.parse(source.read(), path)
    tests = {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            inherited = [name for base in node.bases if isinstance(base, ast.Name) for name in tests.get(base.id, [])]
            names = own_tests(node)
            tests[node.name] = [name for name in inherited if name not in names] + names
            for name in tests[node.name]:
                print(f"{node.name}.{name}")
