"""Prints "Class.test_method" for every test method in the given test files, without importing them
(CMake runs this at configure time to register one ctest test per case). A class also runs the test
methods it inherits from classes defined earlier in the same file."""

import ast
import sys

for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as source:
        tree = ast.parse(source.read(), path)
    methods = {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            names = []
            for base in node.bases:
                if isinstance(base, ast.Name):
                    names += [name for name in methods.get(base.id, []) if name not in names]
            for item in node.body:
                if isinstance(item, ast.FunctionDef) and item.name.startswith("test") and item.name not in names:
                    names.append(item.name)
            methods[node.name] = names
            for name in names:
                print(f"{node.name}.{name}")
