#!/usr/bin/env python3
"""Refuses capability files that would let a page reach a native command it must not reach.

A capability file is one JSON object:

  identifier   text, required: the capability's name, unique among the files
  description  text, optional
  windows      list of window labels, required, not empty: the windows whose pages it applies to
  webviews     list, optional, must be empty: no capability is given per webview
  remote       object, optional, {"urls": []}: address patterns of remote origins; must stay empty,
               so only documents of the packaged-asset set are ever granted anything
  permissions  list of permission-set or command names ("facility:name"), required, no repeats

Refused, besides anything malformed: any remote address pattern; the boot window "splash" (its
document never needs a command); any window other than "main"; any permission of the opener
facility (URLs leave the shell only through its own new-window callback, never at a page's call).

Usage: check_capabilities.py [--stamp FILE] CAPABILITY.json...
Prints one line per problem and exits 1 if any file is refused; writes FILE when all pass.
"""

import json
import re
import sys
from pathlib import Path

KNOWN_FIELDS = {"identifier", "description", "windows", "webviews", "remote", "permissions"}
REQUIRED_FIELDS = ("identifier", "windows", "permissions")
ONLY_WINDOW = "main"
BOOT_WINDOW = "splash"
OPENER_PREFIX = "opener:"
PERMISSION_NAME = re.compile(r"[a-z][a-z0-9-]*:[a-z][a-z0-9-]*")


def is_text_list(value):
    return isinstance(value, list) and all(isinstance(item, str) for item in value)


def problems_of(capability):
    """Every reason to refuse one parsed capability, in field order."""
    if not isinstance(capability, dict):
        return ["is not a JSON object"]
    problems = [f'has the unknown field "{name}"' for name in capability if name not in KNOWN_FIELDS]
    problems += [f'lacks the field "{name}"' for name in REQUIRED_FIELDS if name not in capability]

    identifier = capability.get("identifier", "default")
    if not isinstance(identifier, str) or not identifier:
        problems.append('field "identifier" must be a non-empty text')

    windows = capability.get("windows", [ONLY_WINDOW])
    if not is_text_list(windows) or not windows:
        problems.append('field "windows" must be a non-empty list of window labels')
    else:
        for label in windows:
            if label == BOOT_WINDOW:
                problems.append(f'names the window "{BOOT_WINDOW}": the boot document is granted nothing')
            elif label != ONLY_WINDOW:
                problems.append(f'names the window "{label}": only "{ONLY_WINDOW}" may be named')

    webviews = capability.get("webviews", [])
    if webviews != []:
        problems.append('field "webviews" must be an empty list: nothing is granted per webview')

    remote = capability.get("remote", {"urls": []})
    if not isinstance(remote, dict) or set(remote) - {"urls"} or not is_text_list(remote.get("urls", [])):
        problems.append('field "remote" must be an object whose only field "urls" is a list of address patterns')
    else:
        for pattern in remote.get("urls", []):
            problems.append(f'grants to the remote origin "{pattern}": only local documents may be granted anything')

    permissions = capability.get("permissions", [])
    if not is_text_list(permissions):
        problems.append('field "permissions" must be a list of permission names')
    else:
        seen = set()
        for name in permissions:
            if name.startswith(OPENER_PREFIX):
                problems.append(f'grants the opener permission "{name}": pages may not open URLs by command')
            elif not PERMISSION_NAME.fullmatch(name):
                problems.append(f'has the malformed permission name "{name}" (expected "facility:name")')
            if name in seen:
                problems.append(f'lists the permission "{name}" twice')
            seen.add(name)
    return problems


class DuplicateField(ValueError):
    pass


def unique_fields(pairs):
    # Parsers disagree on which of two equal keys wins, so a repeated key is refused outright.
    fields = {}
    for name, value in pairs:
        if name in fields:
            raise DuplicateField(f'the field "{name}" appears twice in one object')
        fields[name] = value
    return fields


def check_files(paths):
    """Returns the report lines for all files; empty when every file passes."""
    report = []
    identifiers = {}
    for path in paths:
        try:
            capability = json.loads(Path(path).read_text(encoding="utf-8"), object_pairs_hook=unique_fields)
        except (OSError, UnicodeDecodeError, ValueError) as error:
            report.append(f"{path}: cannot be read as JSON: {error}")
            continue
        report += [f"{path}: {problem}" for problem in problems_of(capability)]
        identifier = capability.get("identifier") if isinstance(capability, dict) else None
        if isinstance(identifier, str) and identifier:
            if identifier in identifiers:
                report.append(f'{path}: repeats the identifier "{identifier}" of {identifiers[identifier]}')
            identifiers.setdefault(identifier, path)
    return report


def main(argv):
    args = argv[1:]
    stamp = None
    if args[:1] == ["--stamp"]:
        if len(args) < 2:
            print("usage: check_capabilities.py [--stamp FILE] CAPABILITY.json...", file=sys.stderr)
            return 2
        stamp, args = args[1], args[2:]
    if not args:
        print("check_capabilities.py: no capability file given", file=sys.stderr)
        return 2
    report = check_files(args)
    for line in report:
        print(f"capability refused: {line}", file=sys.stderr)
    if report:
        return 1
    if stamp:
        Path(stamp).write_text("".join(f"{path}\n" for path in args), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
