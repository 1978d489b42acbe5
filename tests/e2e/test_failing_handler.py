"""New-window requests of main whose default handler is registered but fails.

GIO checks an entry's program when it loads the entry and drops an entry whose program is missing or
not executable, so such a URL has no handler at all; a working directory that is not there fails the
launch itself. Either way the hand-off writes one line and the shell carries on. A handler that starts
and then exits unsuccessfully is not waited for: the system accepted the URL, so no line is written.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402
from test_handoff import click_block, handoff_page, recorded_urls  # noqa: E402

# Not https: were a broken entry the default for https, GIO would fall back to any browser installed on the
# machine. Only web, mail and telephone addresses are handed off at all.
BROKEN_URL = "tel:+1-555-0199;ext=broken"
AFTER_URL = "mailto:after@example.com"  # handed off right after BROKEN_URL, to a recorder that works


class FailingHandlerTest(ShellTestCase):
    def setUp(self):
        super().setUp()
        self.received = os.path.join(self.workdir, "received")
        self.applications = os.path.join(self.profile.data_home, "applications")
        os.makedirs(self.applications, exist_ok=True)
        self.defaults = []
        self.register("recorder", f"Exec={self.recorder('recorder')} %u\n", AFTER_URL)

    def recorder(self, name, status=0, mode=0o755):
        """A script in the work directory that records its first argument, then exits with `status`."""
        path = os.path.join(self.workdir, name)
        with open(path, "w", encoding="utf-8") as out:
            out.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{self.received}'\nexit {status}\n")
        os.chmod(path, mode)
        return path

    def register(self, name, keys, url):
        """Makes the entry `name` with the desktop-entry `keys` the default handler for `url`'s scheme."""
        scheme = url.split(":", 1)[0]
        with open(os.path.join(self.applications, f"{name}.desktop"), "w", encoding="utf-8") as out:
            out.write(f"[Desktop Entry]\nType=Application\nName={name}\nNoDisplay=true\n{keys}"
                      f"MimeType=x-scheme-handler/{scheme};\n")
        self.defaults.append(f"x-scheme-handler/{scheme}={name}.desktop\n")
        with open(os.path.join(self.profile.config_home, "mimeapps.list"), "w", encoding="utf-8") as out:
            out.write("[Default Applications]\n" + "".join(self.defaults))

    def recorded(self):
        return recorded_urls(self.received)

    def click(self, main, name):
        click_block(self, main, name)

    def hand_off(self, debug=None):
        """Launches the shell on a page that window.open()s BROKEN_URL on one click and opens AFTER_URL from a
        link on the next, and returns once the second has reached its recorder. A click hands off one
        address, so the second click waits until the first hand-off was answered (a line, or the recorder)."""
        server = self.server()
        server.add("/", handoff_page(AFTER_URL, "#", [BROKEN_URL]))
        shell = self.launch(server.url("/"), debug=debug)
        main_window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        ready = server.wait_report({"ready": True}, EVENT_TIMEOUT)
        self.assertEqual(ready.data["hrefs"], [BROKEN_URL], "the URL is already serialised")
        self.click(main_window, "scripted")
        wait_for(lambda: shell.diagnostics() or BROKEN_URL in self.recorded(), EVENT_TIMEOUT,
                 "the first hand-off to be answered")
        self.click(main_window, "blank")
        wait_for(lambda: AFTER_URL in self.recorded(), EVENT_TIMEOUT,
                 lambda: f"{AFTER_URL!r} at the recorder ({self.recorded()})")
        return server, shell, main_window

    def assert_main_stayed(self, server, main_window):
        self.click(main_window, "report")
        report = server.wait_report(lambda data: "location" in data, EVENT_TIMEOUT)
        self.assertEqual(report.data["location"], server.url("/"))
        self.assertEqual(len(server.requests_for("/")), 1, "main loaded its page once and went nowhere")
        self.assertEqual([w.id for w in self.windows.find(viewable=True)], [main_window.id], "no second window")

    def assert_one_line(self, description, debug=None):
        server, shell, main_window = self.hand_off(debug)
        line = f"[marbleck-desktop] could not open {BROKEN_URL} externally: {description}"
        shell.wait_diagnostic(line, EVENT_TIMEOUT)
        self.assert_main_stayed(server, main_window)
        self.assertEqual(shell.diagnostics(), [line])
        self.assertEqual(self.recorded(), [AFTER_URL])
        return shell

    def test_missing_program_gives_one_line_with_debug_off(self):
        self.register("broken", f"Exec={self.workdir}/no-such-handler %u\n", BROKEN_URL)
        self.assert_one_line("Operation not supported")

    def test_missing_program_gives_the_same_line_with_debug_on(self):
        self.register("broken", f"Exec={self.workdir}/no-such-handler %u\n", BROKEN_URL)
        self.assert_one_line("Operation not supported", debug="1")

    def test_program_that_is_not_executable_gives_the_same_line(self):
        self.register("broken", f"Exec={self.recorder('not-executable', mode=0o644)} %u\n", BROKEN_URL)
        self.assert_one_line("Operation not supported")

    def test_a_launch_error_spanning_two_lines_is_written_as_one(self):
        # The key file unescapes "\n" in Path, so GIO's message names a directory with a line break.
        self.register("broken", f"Exec={self.recorder('broken')} %u\nPath={self.workdir}/no\\nsuch\n", BROKEN_URL)
        shell = self.assert_one_line(
            f"Failed to change to directory \u201c{self.workdir}/no such\u201d (No such file or directory)", debug="1")
        self.assertFalse([line for line in shell.stderr_lines() if line.startswith("such")], shell.stderr_text())

    def test_handler_that_exits_unsuccessfully_gives_no_line(self):
        self.register("broken", f"Exec={self.recorder('exits-3', status=3)} %u\n", BROKEN_URL)
        server, shell, main_window = self.hand_off()
        self.assert_main_stayed(server, main_window)
        self.assertEqual(self.recorded(), [BROKEN_URL, AFTER_URL])
        self.assertEqual(shell.diagnostics(), [])


if __name__ == "__main__":
    main()
