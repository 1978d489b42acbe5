"""Closing windows the way a user does (a WM_DELETE_WINDOW close request)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import page  # noqa: E402
from harness.server import Gate  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402


class CloseTest(ShellTestCase):
    def test_closing_splash_before_the_reveal_keeps_the_shell_running(self):
        server = self.server()
        gate = Gate()
        server.add("/", page(body="service"), gate=gate)
        shell = self.launch(server.url("/"))
        splash = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        server.wait_request("/", EVENT_TIMEOUT)
        self.windows.request_close(splash.id)
        wait_for(lambda: self.windows.info(splash.id) is None, EVENT_TIMEOUT, "splash to be destroyed")
        self.assertTrue(shell.running(), "the hidden main window keeps the shell running")
        gate.open()
        self.windows.wait_window(EVENT_TIMEOUT, viewable=True, **MAIN)
        self.assertTrue(shell.running())

    def test_closing_main_after_the_reveal_exits_with_status_0(self):
        server = self.server()
        server.add("/", page(body="service"))
        shell = self.launch(server.url("/"))
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        self.windows.request_close(main.id)
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)


if __name__ == "__main__":
    main()
