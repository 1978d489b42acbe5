"""Prints "Class.test_method" for every test method in the given test files, without importing them
(CMake runs this at configure time to register one ctest test per case)."""

import ast
import sys

for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as source:
        tree = ast.parse(source.read(), path)
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            for item in node.body:
                if isinstance(item, ast.FunctionDef) and item.name.startswith("test"):
                    print(f"{node.name}.{item.name}")
