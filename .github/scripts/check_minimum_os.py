#!/usr/bin/env python3
"""Fails when any Mach-O file in an application bundle needs a newer macOS than the bundle claims.

usage: check_minimum_os.py APP

The claim is LSMinimumSystemVersion in APP/Contents/Info.plist. Each Mach-O file in the bundle (found by
its magic number, so libraries without an extension count too) is read with `otool -arch all -l`, which lists
the load commands of every architecture a universal file holds (plain `otool -l` reads only the host's); its
minimum is LC_BUILD_VERSION's minos or LC_VERSION_MIN_MACOSX's version, for every architecture it holds. A file that
states no minimum fails as well. Prints one line per file and exits 0 only when none is newer.
"""

import pathlib
import plistlib
import re
import subprocess
import sys

MACH_O_MAGICS = {
    bytes.fromhex("feedface"), bytes.fromhex("cefaedfe"),  # 32-bit
    bytes.fromhex("feedfacf"), bytes.fromhex("cffaedfe"),  # 64-bit
    bytes.fromhex("cafebabe"), bytes.fromhex("cafebabf"),  # universal
}


def version(text):
    return tuple(int(part) for part in text.split("."))


def mach_o_files(app):
    for path in sorted(app.rglob("*")):
        if path.is_file() and not path.is_symlink():
            with path.open("rb") as file:
                if file.read(4) in MACH_O_MAGICS:
                    yield path


def minimum_versions(load_commands):
    """The minimum macOS of each architecture, from `otool -l` output."""
    found = []
    current = None
    for line in load_commands.splitlines():
        fields = line.split()
        if len(fields) == 2 and fields[0] == "cmd":
            current = fields[1]
        elif current == "LC_BUILD_VERSION" and len(fields) == 2 and fields[0] == "minos":
            found.append(fields[1])
        elif current == "LC_VERSION_MIN_MACOSX" and len(fields) == 2 and fields[0] == "version":
            found.append(fields[1])
    return found


def main(arguments):
    if len(arguments) != 1:
        print("usage: check_minimum_os.py APP", file=sys.stderr)
        return 2
    app = pathlib.Path(arguments[0])
    with (app / "Contents" / "Info.plist").open("rb") as file:
        claimed_text = plistlib.load(file).get("LSMinimumSystemVersion")
    if not isinstance(claimed_text, str) or not re.fullmatch(r"\d+(\.\d+)*", claimed_text):
        print(f"{app}: LSMinimumSystemVersion is missing or not a version: {claimed_text!r}", file=sys.stderr)
        return 1
    claimed = version(claimed_text)

    failures = 0
    checked = 0
    for path in mach_o_files(app):
        checked += 1
        name = path.relative_to(app)
        listing = subprocess.run(["otool", "-arch", "all", "-l", str(path)], capture_output=True, text=True)
        minimums = minimum_versions(listing.stdout) if listing.returncode == 0 else []
        if not minimums:
            failures += 1
            print(f"{name}: states no minimum macOS {listing.stderr.strip()}".rstrip())
            continue
        newest = max(minimums, key=version)
        if version(newest) > claimed:
            failures += 1
            print(f"{name}: needs macOS {newest}, newer than LSMinimumSystemVersion {claimed_text}")
        else:
            print(f"{name}: macOS {newest}")
    if checked == 0:
        print(f"{app}: no Mach-O file in the bundle", file=sys.stderr)
        return 1
    if failures:
        print(f"{failures} of {checked} files would not load on macOS {claimed_text}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
