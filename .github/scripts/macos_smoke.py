#!/usr/bin/env python3
"""Runs Marbleck.app against a local server and checks what a user and a page would see.

usage: macos_smoke.py APP WINDOW_LIST

APP is an installed Marbleck.app; WINDOW_LIST is the compiled window_list.swift. The server holds its page
back until the boot window has been seen on its own; the page then reports the desktop marker to the
server. Checked: the boot window (420x300) is on screen while the main window is not; the
page's marker is the bundle's version (its Info.plist's, which the build takes from the manifest), platform
"macos", frozen, not writable, configurable or enumerable; after the page has loaded the boot window is gone
and the main window is on screen; AppKit wrote no warning about restorable state (from macOS 14 it does unless
the application opts into secure restoration). Exits 0 when all hold.
"""

import http.server
import json
import os
import pathlib
import plistlib
import subprocess
import sys
import tempfile
import threading
import time

BOOT_SIZE = (420, 300)
# Generous bounds, not expectations of speed. A cold first launch of WebKit on a CI machine can take a
# while; once the windows exist, the boot window stays up until the page is served (or the boot timer
# reveals the main window after 15 s, which would end the wait for it in failure).
BOOT_WINDOW_DEADLINE = 45.0
REPORT_DEADLINE = 60.0
REVEAL_DEADLINE = 30.0

PAGE = """<!doctype html>
<meta charset="utf-8">
<title>smoke</title>
<script>
"use strict";
const report = {present: typeof window.__MARBLECK_DESKTOP__ === "object"};
if (report.present) {
  const marker = window.__MARBLECK_DESKTOP__;
  const descriptor = Object.getOwnPropertyDescriptor(window, "__MARBLECK_DESKTOP__");
  report.version = marker.version;
  report.platform = marker.platform;
  report.frozen = Object.isFrozen(marker);
  report.writable = descriptor.writable === true;
  report.configurable = descriptor.configurable === true;
  report.enumerable = descriptor.enumerable === true;
  try { marker.version = "changed"; report.assignment_throws = false; }
  catch (error) { report.assignment_throws = error instanceof TypeError; }
  report.version_after_assignment = marker.version;
  report.listed = Object.keys(window).includes("__MARBLECK_DESKTOP__");
}
fetch("/report", {method: "POST", body: JSON.stringify(report), keepalive: true});
</script>
<p>smoke page</p>
"""


def expected_report(version):
    """What the page must report, for the bundle's version."""
    return {
        "present": True,
        "version": version,
        "platform": "macos",
        "frozen": True,
        "writable": False,
        "configurable": False,
        "enumerable": False,
        "assignment_throws": True,
        "version_after_assignment": version,
        "listed": False,
    }


class Reports:
    def __init__(self):
        self.condition = threading.Condition()
        self.items = []

    def add(self, item):
        with self.condition:
            self.items.append(item)
            self.condition.notify_all()

    def first(self, deadline):
        with self.condition:
            while not self.items and time.monotonic() < deadline:
                self.condition.wait(timeout=max(0.0, deadline - time.monotonic()))
            return self.items[0] if self.items else None


def serve(reports, release_page):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if self.path != "/":
                self.send_error(404)
                return
            release_page.wait(timeout=BOOT_WINDOW_DEADLINE)
            body = PAGE.encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            raw = self.rfile.read(length)
            try:
                reports.add(json.loads(raw))
            except ValueError:
                reports.add({"unreadable": raw.decode(errors="replace")})
            self.send_response(204)
            self.end_headers()

        def log_message(self, format, *args):
            print("server:", format % args, flush=True)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def windows_of(window_list, pid):
    listed = subprocess.run([window_list, str(pid)], capture_output=True, text=True, check=True)
    return [(round(w["width"]), round(w["height"])) for w in json.loads(listed.stdout)]


def wait_for(description, condition, deadline, interval=0.2):
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(interval)
    raise SystemExit(f"smoke: timed out waiting for {description}")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    app = pathlib.Path(sys.argv[1])
    window_list = sys.argv[2]
    executable = app / "Contents" / "MacOS" / "Marbleck"

    reports = Reports()
    release_page = threading.Event()
    server = serve(reports, release_page)
    address = f"http://127.0.0.1:{server.server_address[1]}/"
    environment = dict(os.environ, MARBLECK_DESKTOP_URL=address)
    environment.pop("MARBLECK_DESKTOP_DEBUG", None)
    # The shell's standard error is kept, to be read for AppKit's warnings, and shown at the end.
    shell_stderr = tempfile.TemporaryFile(mode="w+b")
    shell = subprocess.Popen([str(executable)], env=environment, stderr=shell_stderr)
    failures = []
    try:
        # The boot window, alone: the page is still held back, so the main window must be hidden.
        alone = wait_for("the boot window on its own",
                         lambda: windows_of(window_list, shell.pid) == [BOOT_SIZE] or None,
                         time.monotonic() + BOOT_WINDOW_DEADLINE)
        print("smoke: boot window on screen, alone:", alone, flush=True)
        release_page.set()

        report = reports.first(time.monotonic() + REPORT_DEADLINE)
        if report is None:
            raise SystemExit("smoke: the page sent no report")
        print("smoke: the page reports", json.dumps(report), flush=True)
        with open(app / "Contents" / "Info.plist", "rb") as info:
            version = plistlib.load(info)["CFBundleShortVersionString"]
        for key, expected in expected_report(version).items():
            if report.get(key) != expected:
                failures.append(f"{key}: expected {expected!r}, the page says {report.get(key)!r}")

        # The reveal: the main window on screen and the boot window gone.
        def revealed_windows():
            shown = windows_of(window_list, shell.pid)
            return shown if shown and BOOT_SIZE not in shown else None

        revealed = wait_for("the main window to replace the boot window", revealed_windows,
                            time.monotonic() + REVEAL_DEADLINE)
        print("smoke: after the reveal:", revealed, flush=True)
        if any(width < 1024 for width, _ in revealed):
            failures.append(f"a window narrower than the main window's minimum is on screen: {revealed}")
        if shell.poll() is not None:
            failures.append(f"the shell exited early with status {shell.returncode}")
    finally:
        release_page.set()
        if shell.poll() is None:
            shell.terminate()
            try:
                shell.wait(timeout=10)
            except subprocess.TimeoutExpired:
                shell.kill()
        server.shutdown()

    shell_stderr.seek(0)
    written = shell_stderr.read().decode("utf-8", "replace")
    sys.stderr.write(written)
    if "restorable state" in written.lower():
        failures.append("AppKit warned about restorable state: the delegate does not opt into secure restoration")

    for failure in failures:
        print("smoke: FAILED:", failure, file=sys.stderr)
    if not failures:
        print("smoke: passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
