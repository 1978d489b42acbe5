#!/usr/bin/env python3
"""Pipes lines through url-parse and checks that every output line is one valid JSON object with the
expected fields. Usage: json_output_check.py <path to url-parse>"""

import json
import subprocess
import sys

FIELDS = ["href", "protocol", "username", "password", "host", "hostname", "port", "pathname", "search", "hash"]

# (input line as bytes, expected object or the subset of it that matters)
CASES = [
    (b"https://EXAMPLE.com:443/a/../b?q=1#f", {"href": "https://example.com/b?q=1#f", "hostname": "example.com",
                                                 "pathname": "/b", "search": "?q=1", "hash": "#f"}),
    (b"../x\thttps://a.example/dir/file", {"href": "https://a.example/x"}),
    (b"http://[::1]:8080/", {"host": "[::1]:8080", "hostname": "[::1]", "port": "8080"}),
    (b"https://", {"failure": "empty host"}),
    (b"x\tnot a base", {"failure": "base: relative URL without a base"}),
    (b"sc:a\\tb\\x01\\\\\"", {"href": "sc:ab%01\\\""}),
    (b"https://h/\xff\xfe\"\\\\", {"href": "https://h/%EF%BF%BD%EF%BF%BD%22/"}),
    (b"https://h/#\x80 \x7f", {"hash": "#%EF%BF%BD%20%7F"}),
    (b"bad\\q", {"failure": "malformed escape"}),
    (b"", {"failure": "relative URL without a base"}),
]


def main() -> int:
    binary = sys.argv[1]
    stdin = b"".join(line + b"\n" for line, _ in CASES)
    result = subprocess.run([binary], input=stdin, capture_output=True, timeout=30, check=True)
    lines = result.stdout.decode("utf-8", errors="strict").split("\n")
    if lines[-1] != "":
        print("output does not end with a newline")
        return 1
    lines = lines[:-1]
    if len(lines) != len(CASES):
        print(f"expected {len(CASES)} lines, got {len(lines)}")
        return 1
    failed = False
    for (line, expected), text in zip(CASES, lines):
        obj = json.loads(text)
        keys = ["failure"] if "failure" in expected else FIELDS
        if list(obj.keys()) != keys:
            print(f"{line!r}: keys {list(obj.keys())}")
            failed = True
        for key, value in expected.items():
            if obj.get(key) != value:
                print(f"{line!r}: {key} is {obj.get(key)!r}, expected {value!r}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
