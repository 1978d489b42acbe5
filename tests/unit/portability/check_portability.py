#!/usr/bin/env python3
"""Fails when code that the macOS build compiles uses a call, type or path that macOS 10.15 lacks.

usage: check_portability.py SOURCE_DIR [LIST]

LIST (default: missing_on_macos.txt beside this script) names what is missing. Every C, C++ and Objective-C
file under SOURCE_DIR's src, tests, fuzz, tools and bench is read, except in directories that the macOS
build cannot configure: a directory whose CMakeLists.txt returns early on APPLE or without the GTK backend,
or requires GTK, WebKitGTK or its JavaScriptCore. Comments do not count; string literals count only for paths.
Prints one line per use, "path:line: name (reason)", and exits 1 when there is any.
"""

import pathlib
import re
import sys

SCANNED_ROOTS = ("src", "tests", "fuzz", "tools", "bench")
SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hpp", ".m", ".mm"}

# What makes a directory one that only the Linux build configures.
LINUX_ONLY_MARKERS = (
    re.compile(r"if\s*\(\s*APPLE\s*\)\s*return\s*\(\s*\)"),
    re.compile(r"if\s*\(\s*NOT\s+TARGET\s+toolkit_gtk\w*\s*\)\s*return\s*\(\s*\)"),
    re.compile(r"pkg_check_modules\s*\([^)]*\bREQUIRED\b[^)]*"
               r"(gtk\+-3\.0|webkit2gtk-4\.1|javascriptcoregtk-4\.1)"),
)


class Entry:
    def __init__(self, text, reason):
        self.text = text
        self.reason = reason
        if text.startswith('"'):
            self.in_strings = True
            self.pattern = re.compile(re.escape(text) + r'(?=["/])')
        elif text.endswith("*"):
            self.in_strings = False
            self.pattern = re.compile(r"\b" + re.escape(text[:-1]) + r"\w*")
        else:
            self.in_strings = False
            self.pattern = re.compile(r"\b" + re.escape(text) + r"\b")


def read_list(path):
    entries = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        body, _, reason = line.partition("#")
        body = body.strip()
        if not body:
            continue
        if not re.fullmatch(r'"/[\w/.-]+|\w+\*?', body):
            raise ValueError(f"{path}:{number}: not an entry: {body!r}")
        entries.append(Entry(body, reason.strip()))
    return entries


def split_code_and_strings(text):
    """Returns (code, strings): the text with comments and literals blanked, and with only the string
    literals kept (quotes included). Line breaks stay where they were, so line numbers still hold."""
    code = []
    strings = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank = " " * (end - i)
            code.append(blank)
            strings.append(blank)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank = re.sub(r"[^\n]", " ", text[i:end])
            code.append(blank)
            strings.append(blank)
            i = end
        elif c == '"' or (c == "'" and not text[i - 1:i].isalnum()):  # 1'000 is a digit separator
            raw = re.compile(r'"([^()\\\s]{0,16})\(').match(text, i) if text[i - 1:i] == "R" else None
            if c == '"' and raw:
                closing = ")" + raw.group(1) + '"'
                end = text.find(closing, i)
                end = n if end < 0 else end + len(closing)
            else:
                end = i + 1
                while end < n and text[end] != c and text[end] != "\n":
                    end += 2 if text[end] == "\\" else 1
                end = min(end + 1, n)
            literal = text[i:end]
            blank = re.sub(r"[^\n]", " ", literal)
            code.append(blank)
            strings.append(literal if c == '"' else blank)
            i = end
        else:
            code.append(c)
            strings.append(c if c == "\n" else " ")
            i += 1
    return "".join(code), "".join(strings)


def linux_only(directory):
    cmake = directory / "CMakeLists.txt"
    if not cmake.is_file():
        return False
    text = "\n".join(line.split("#", 1)[0] for line in cmake.read_text(encoding="utf-8").splitlines())
    return any(marker.search(text) for marker in LINUX_ONLY_MARKERS)


def compiled_files(source_dir):
    for root_name in SCANNED_ROOTS:
        root = source_dir / root_name
        if not root.is_dir():
            continue
        pending = [root]
        while pending:
            directory = pending.pop()
            if linux_only(directory):
                continue
            for path in sorted(directory.iterdir()):
                if path.is_dir():
                    pending.append(path)
                elif path.suffix in SOURCE_SUFFIXES:
                    yield path


def uses(path, entries):
    code, strings = split_code_and_strings(path.read_text(encoding="utf-8", errors="replace"))
    for entry in entries:
        for match in entry.pattern.finditer(strings if entry.in_strings else code):
            line = code.count("\n", 0, match.start()) + 1
            yield line, match.group(0), entry


def main(arguments):
    if len(arguments) not in (1, 2):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    source_dir = pathlib.Path(arguments[0]).resolve()
    list_path = pathlib.Path(arguments[1]) if len(arguments) == 2 else \
        pathlib.Path(__file__).with_name("missing_on_macos.txt")
    entries = read_list(list_path)
    found = 0
    checked = 0
    for path in compiled_files(source_dir):
        checked += 1
        for line, name, entry in uses(path, entries):
            found += 1
            reason = f" ({entry.reason})" if entry.reason else ""
            print(f"{path.relative_to(source_dir)}:{line}: {name}{reason}")
    if found:
        print(f"{found} uses of what macOS 10.15 lacks, in code that the macOS build compiles", file=sys.stderr)
        return 1
    print(f"portable: {checked} files that the macOS build compiles, none uses what macOS 10.15 lacks")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
