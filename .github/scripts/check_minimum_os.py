#!/usr/bin/env python3
"""Fails when any slice of a Mach-O file in an application bundle needs a newer macOS than the bundle claims.

usage: check_minimum_os.py [--architectures ARCH,...] APP

The claim is LSMinimumSystemVersion in APP/Contents/Info.plist, for the x86_64 slices; an arm64 slice may
need macOS 11.0, the first for Apple silicon, when the claim is older. Each Mach-O file in the bundle (found
by its magic number, so libraries without an extension count too) is read with `otool -arch all -l`, which
lists the load commands of every architecture a universal file holds (plain `otool -l` reads only the
host's); a slice's minimum is its LC_BUILD_VERSION's minos or LC_VERSION_MIN_MACOSX's version. A slice that
states no minimum fails as well, and with --architectures so does a file that lacks one of those slices.
Prints one line per file and exits 0 only when every slice loads on its claimed macOS.
"""

import pathlib
import plistlib
import re
import struct
import subprocess
import sys

THIN_MAGICS = {
    bytes.fromhex("feedface"): ">", bytes.fromhex("cefaedfe"): "<",  # 32-bit
    bytes.fromhex("feedfacf"): ">", bytes.fromhex("cffaedfe"): "<",  # 64-bit
}
UNIVERSAL_MAGICS = {bytes.fromhex("cafebabe"), bytes.fromhex("cafebabf")}
CPU_TYPES = {0x01000007: "x86_64", 0x0100000C: "arm64", 7: "i386"}
APPLE_SILICON_FIRST = "11.0"


def version(text):
    return tuple(int(part) for part in text.split("."))


def mach_o_files(app):
    for path in sorted(app.rglob("*")):
        if path.is_file() and not path.is_symlink():
            with path.open("rb") as file:
                header = file.read(8)
            if header[:4] in THIN_MAGICS or header[:4] in UNIVERSAL_MAGICS:
                yield path, header


def thin_architecture(header):
    """The architecture of a file that is not universal, from its header's CPU type."""
    order = THIN_MAGICS[header[:4]]
    (cpu_type,) = struct.unpack(order + "I", header[4:8])
    return CPU_TYPES.get(cpu_type, f"cpu {cpu_type:#x}")


def minimums_by_architecture(load_commands, default_architecture):
    """Each architecture's minimum macOS versions, from `otool -arch all -l` output, which heads each slice
    of a universal file with "(architecture NAME):"."""
    found = {}
    architecture = default_architecture
    current = None
    for line in load_commands.splitlines():
        heading = re.search(r"\(architecture (\w+)\):$", line)
        if heading:
            architecture = heading.group(1)
            found.setdefault(architecture, [])
            current = None
            continue
        fields = line.split()
        if len(fields) == 2 and fields[0] == "cmd":
            current = fields[1]
        elif current == "LC_BUILD_VERSION" and len(fields) == 2 and fields[0] == "minos":
            found.setdefault(architecture, []).append(fields[1])
        elif current == "LC_VERSION_MIN_MACOSX" and len(fields) == 2 and fields[0] == "version":
            found.setdefault(architecture, []).append(fields[1])
    return found


def allowed_for(architecture, claimed_text):
    if architecture == "arm64" and version(APPLE_SILICON_FIRST) > version(claimed_text):
        return APPLE_SILICON_FIRST
    return claimed_text


def main(arguments):
    required = []
    if len(arguments) == 3 and arguments[0] == "--architectures":
        required = [name for name in arguments[1].split(",") if name]
        arguments = arguments[2:]
    if len(arguments) != 1:
        print("usage: check_minimum_os.py [--architectures ARCH,...] APP", file=sys.stderr)
        return 2
    app = pathlib.Path(arguments[0])
    with (app / "Contents" / "Info.plist").open("rb") as file:
        claimed_text = plistlib.load(file).get("LSMinimumSystemVersion")
    if not isinstance(claimed_text, str) or not re.fullmatch(r"\d+(\.\d+)*", claimed_text):
        print(f"{app}: LSMinimumSystemVersion is missing or not a version: {claimed_text!r}", file=sys.stderr)
        return 1

    failures = 0
    checked = 0
    for path, header in mach_o_files(app):
        checked += 1
        name = path.relative_to(app)
        listing = subprocess.run(["otool", "-arch", "all", "-l", str(path)], capture_output=True, text=True)
        default = thin_architecture(header) if header[:4] in THIN_MAGICS else "unknown"
        slices = minimums_by_architecture(listing.stdout, default) if listing.returncode == 0 else {}
        problems = [f"holds no {wanted} slice" for wanted in required if wanted not in slices]
        verdicts = []
        if not slices:
            problems.append(f"states no minimum macOS {listing.stderr.strip()}".rstrip())
        for architecture, minimums in sorted(slices.items()):
            if not minimums:
                problems.append(f"the {architecture} slice states no minimum macOS")
                continue
            newest = max(minimums, key=version)
            allowed = allowed_for(architecture, claimed_text)
            if version(newest) > version(allowed):
                problems.append(f"the {architecture} slice needs macOS {newest}, newer than {allowed}")
            verdicts.append(f"{architecture} macOS {newest}")
        if problems:
            failures += 1
            print(f"{name}: {'; '.join(problems)}")
        else:
            print(f"{name}: {', '.join(verdicts)}")
    if checked == 0:
        print(f"{app}: no Mach-O file in the bundle", file=sys.stderr)
        return 1
    if failures:
        print(f"{failures} of {checked} files would not load where the bundle claims (LSMinimumSystemVersion "
              f"{claimed_text})", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
