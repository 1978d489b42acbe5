"""After the reveal, every later finished page load of main, and the boot timer when it fires
later, show and focus main again.

Without a window manager there is no iconify or _NET_ACTIVE_WINDOW to read; what a user would see
is the keyboard focus, so the tests give it to a window of their own (as switching to another
application would) and watch it come back to main. Under Wayland no user action asks for main there, so
there is no activation token to present with, and the compositor leaves the focus where the user put it:
what a user sees is main asking for attention.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from boot_reveal import skip_if_the_timer_may_have_fired  # noqa: E402
from harness.case import ShellTestCase, main, wayland  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.server import Gate  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import BOOT_TIMEOUT, EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

# Goes on to /second once the test opens the gate on /next.
FIRST_PAGE = page('fetch("/next").then(() => { location.href = "/second"; });', body="first")
SECOND_PAGE = page(f'({REPORT_JS})({{page: "second"}});', body="second")


class RevealAgainTest(ShellTestCase):
    def reveal(self):
        """Launch on FIRST_PAGE; return (main, the gate that sends it on, when splash was seen)."""
        server = self.server()
        gate = Gate()
        server.add("/", FIRST_PAGE)
        server.add("/next", "go", content_type="text/plain", gate=gate)
        server.add("/second", SECOND_PAGE)
        self.shell = self.launch(server.url("/"))
        self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        splash_seen = time.monotonic()
        main = self.windows.wait_window(EVENT_TIMEOUT, viewable=True, **MAIN)
        # The reveal ends with splash closing; until splash is gone the focus can still settle on
        # main (seen here: moments after it was given to another window), so wait for both.
        wait_for(lambda: not self.windows.find(**SPLASH), EVENT_TIMEOUT, "splash to close")
        self.wait_focus(main, "the reveal to focus main")
        return server, main, gate, splash_seen

    def wait_focus(self, main, what, timeout=EVENT_TIMEOUT):
        wait_for(lambda: self.windows.focused() == main.id, timeout,
                 lambda: f"{what} (focus is on {self.windows.focused()})")

    def leave_for_another_window(self, main):
        other = self.windows.focus_other_window()
        if wayland():
            self.assertFalse(self.windows.demands_attention(main.id), "main has asked for nothing yet")
        return other

    def wait_brought_back(self, main, other, what, timeout=EVENT_TIMEOUT):
        """Main shown and brought to the user: given the focus, or under Wayland shown asking for it."""
        if not wayland():
            self.wait_focus(main, what, timeout)
            return
        wait_for(lambda: self.windows.demands_attention(main.id), timeout, f"{what} (asking for attention)")
        self.assertTrue(self.windows.has_focus(other), "without a user's action the focus stays where it was")

    def test_later_finished_load_shows_and_focuses_main(self):
        server, main, gate, splash_seen = self.reveal()
        other = self.leave_for_another_window(main)
        gate.open()
        server.wait_report({"page": "second"}, EVENT_TIMEOUT)
        self.wait_brought_back(main, other, "the second page's load to bring main back")
        self.assertTrue(self.windows.info(main.id).viewable)
        if time.monotonic() - splash_seen >= BOOT_TIMEOUT - 1:
            self.skipTest("this machine was too slow to tell the page load from the boot timer")

    def test_boot_timer_focuses_main_after_an_earlier_reveal(self):
        _, main, _, splash_seen = self.reveal()
        other = self.leave_for_another_window(main)
        skip_if_the_timer_may_have_fired(self, self.shell.started, "leave main")
        self.wait_brought_back(main, other, "the boot timer to bring main back", BOOT_TIMEOUT + 25)
        self.assertGreaterEqual(time.monotonic() - splash_seen, BOOT_TIMEOUT - 1,
                                "main was brought back before the boot timer fired")


if __name__ == "__main__":
    main()
