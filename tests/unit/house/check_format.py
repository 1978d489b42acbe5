#!/usr/bin/env python3
"""Fails, naming each file, when clang-format would change a C++ or Objective-C++ file of the tree.

The version is pinned: another clang-format release formats some constructs differently, and the
tree follows one. The Cocoa stand-in SDK headers mirror Apple's own layout and are left as they are.
"""

import os
import subprocess
import sys

CLANG_FORMAT = "clang-format-14"
FOLDERS = ("src", "tests", "fuzz", "bench", "tools")
SUFFIXES = (".cpp", ".hpp", ".h", ".mm")
LEFT_ALONE = (os.path.join("tests", "unit", "cocoa_syntax", "sdk"),)


def sources(root):
    for folder in FOLDERS:
        for directory, subfolders, names in os.walk(os.path.join(root, folder)):
            relative = os.path.relpath(directory, root)
            if relative.startswith(LEFT_ALONE):
                subfolders[:] = []
                continue
            subfolders.sort()
            for name in sorted(names):
                if name.endswith(SUFFIXES):
                    yield os.path.join(directory, name)


def main(argv):
    root = argv[1] if len(argv) > 1 else "."
    files = list(sources(root))
    try:
        result = subprocess.run([CLANG_FORMAT, "--dry-run", "--Werror", *files], capture_output=True, text=True)
    except FileNotFoundError:
        print(f"{CLANG_FORMAT} is not installed (script/bootstrap test installs it)", file=sys.stderr)
        return 1
    unformatted = sorted({line.split(":", 1)[0] for line in result.stderr.splitlines() if ": error:" in line})
    for path in unformatted:
        print(f"{os.path.relpath(path, root)}: not as {CLANG_FORMAT} formats it (run {CLANG_FORMAT} -i on it)")
    if result.returncode != 0 and not unformatted:
        print(result.stderr, file=sys.stderr)
    return 1 if result.returncode != 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
