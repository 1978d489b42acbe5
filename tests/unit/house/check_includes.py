#!/usr/bin/env python3
"""Fails when an include under src/ crosses the layer graph, or when includes under src/ form a loop.

usage: check_includes.py SOURCE_DIR

The layers, lowest first: base; url and assets (each on base alone); the toolkit seam; the shell; main.
A layer includes only itself and the layers below it. Inside the toolkit, the rules only backends use
(toolkit/backend/) are included by the backends alone (toolkit/gtk/, toolkit/cocoa/, toolkit/fake/), and a
backend includes no other backend. A platform header (GTK, GLib, WebKitGTK, X11; AppKit, WebKit, Foundation)
is included only in its own backend's folder. A file's layer is read from its path, so a file that moves
within its layer's folder keeps its rules. Prints one line per fault, "path:line: what", and exits 1 when
there is any.
"""

import pathlib
import re
import sys

SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".h", ".hpp", ".m", ".mm"}

# A path under src/ and its layer, the longest prefix first; a file directly in src/ is main.
LAYERS = (
    ("toolkit/backend/", "toolkit/backend"),
    ("toolkit/gtk/", "toolkit/gtk"),
    ("toolkit/cocoa/", "toolkit/cocoa"),
    ("toolkit/fake/", "toolkit/fake"),
    ("toolkit/", "toolkit"),
    ("base/", "base"),
    ("url/", "url"),
    ("assets/", "assets"),
    ("shell/", "shell"),
    ("", "main"),
)

BELOW_TOOLKIT = {"base", "url", "assets"}
BACKENDS = {"toolkit/gtk", "toolkit/cocoa", "toolkit/fake"}
# What each layer may include besides itself.
MAY_INCLUDE = {
    "base": set(),
    "url": {"base"},
    "assets": {"base"},
    "toolkit": BELOW_TOOLKIT,
    "toolkit/backend": BELOW_TOOLKIT | {"toolkit"},
    "toolkit/gtk": BELOW_TOOLKIT | {"toolkit", "toolkit/backend"},
    "toolkit/cocoa": BELOW_TOOLKIT | {"toolkit", "toolkit/backend"},
    "toolkit/fake": BELOW_TOOLKIT | {"toolkit", "toolkit/backend"},
    "shell": BELOW_TOOLKIT | {"toolkit"},
    # The program picks its backend.
    "main": BELOW_TOOLKIT | {"toolkit", "shell"} | BACKENDS,
}

# Platform headers, by the one layer that may include them.
PLATFORM_HEADERS = (
    ("toolkit/gtk", re.compile(r"(gtk|gdk|gdk-pixbuf|gio|glib|webkit2|webkit|jsc|JavaScriptCore|libsoup|X11|"
                               r"pango|cairo)(/|\.h$|-[\w-]+\.h$)")),
    ("toolkit/cocoa", re.compile(r"(Cocoa|AppKit|Foundation|WebKit|Network|CoreFoundation|CoreGraphics|"
                                 r"UniformTypeIdentifiers|dispatch|objc)/|crt_externs\.h$")),
)

INCLUDE = re.compile(r'^\s*#\s*(?:include|import)\s*([<"])([^>"]+)[>"]')


def layer_of(relative):
    for prefix, layer in LAYERS:
        if relative.startswith(prefix) and (prefix or "/" not in relative):
            return layer
    return None  # a folder of src/ that is no layer


def check(source_dir):
    src = source_dir / "src"
    files = sorted(p for p in src.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())
    faults = []
    edges = {}
    for path in files:
        relative = path.relative_to(src).as_posix()
        layer = layer_of(relative)
        if layer is None:
            faults.append(f"src/{relative}:1: in no layer (a folder of src/ that check_includes.py does not know)")
            continue
        edges[relative] = []
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            where = f"src/{relative}:{number}"
            kind, name = match.groups()
            if kind == "<":
                for owner, pattern in PLATFORM_HEADERS:
                    if pattern.match(name) and layer != owner:
                        faults.append(f"{where}: <{name}> is a platform header, included only in src/{owner}/")
                continue
            # Beside the including file first, then from src/, as the compiler looks.
            beside = (path.parent / name).resolve()
            target = beside if beside.is_file() else (src / name).resolve()
            if not target.is_file() or src.resolve() not in target.parents:
                faults.append(f"{where}: \"{name}\" is no file under src/")
                continue
            included = target.relative_to(src.resolve()).as_posix()
            edges[relative].append((included, number))
            to = layer_of(included)
            if to != layer and to not in MAY_INCLUDE[layer]:
                faults.append(f"{where}: {layer} includes \"{name}\" of {to}")
    faults.extend(loops(edges))
    return faults


def loops(edges):
    """One fault per include loop: the files around it, from the first of them in path order."""
    faults = []
    state = {}  # file: 1 while on the current path, 2 when done
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for target, number in edges.get(node, []):
            if state.get(target) == 1:
                cycle = path[path.index(target):] + [target]
                faults.append(f"src/{node}:{number}: include loop: " + " -> ".join(cycle))
            elif target not in state:
                visit(target)
        path.pop()
        state[node] = 2

    for node in sorted(edges):
        if node not in state:
            visit(node)
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    faults = check(pathlib.Path(sys.argv[1]))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
