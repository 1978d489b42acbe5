"""Closing and quitting ask the page first: beforeunload gets the native "Leave this page?" dialog, pagehide
reaches the server, and a page that does not answer never keeps the shell from quitting."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

LEAVE_DIALOG = "Leave this page?"
# Both limits of the shell (the page's answer, WebKit's writing) and a margin for a loaded machine.
HUNG_PAGE_TIMEOUT = 5 + 5 + EVENT_TIMEOUT

# Reports each click, so that a test knows the page has seen the user: WebKit asks no page that the user
# never used whether it may be left. Its pagehide sends a beacon to /pagehide.
FULL_PAGE = '<div style="position:fixed;inset:0">page</div>'
PAGEHIDE_JS = 'addEventListener("pagehide", () => navigator.sendBeacon("/pagehide", "gone"));'
CLICKS_JS = f'addEventListener("click", () => ({REPORT_JS})({{clicked: true}}));'


def leaving_page(extra_js=""):
    return page(f"""{PAGEHIDE_JS} {CLICKS_JS} {extra_js}
  ({REPORT_JS})({{ready: true}});""", body=FULL_PAGE)


UNSAVED_PAGE = leaving_page('addEventListener("beforeunload", (event) => { event.preventDefault(); '
                            'event.returnValue = "unsaved"; });')
# Stuck in a script once the user has clicked, right after telling /hanging: the web process answers
# nothing from then on.
STUCK_PAGE = leaving_page('addEventListener("click", () => setTimeout(() => { '
                          'navigator.sendBeacon("/hanging", "now"); for (;;) {} }, 0));')

# Keeps its web process busy for all but a moment of every 200 ms: WebKit's own wait for the page's answer
# to a close request is shorter than a busy spell.
BUSY_UNSAVED_PAGE = leaving_page('addEventListener("beforeunload", (event) => { event.preventDefault(); '
                                 'event.returnValue = "unsaved"; }); '
                                 'setInterval(() => { const end = Date.now() + 190; '
                                 'while (Date.now() < end) {} }, 200);')


class LeavingTest(ShellTestCase):
    def revealed(self, body):
        # A subtest's launch follows the last one's: its window must be gone first.
        wait_for(lambda: not self.windows.find(**MAIN), EVENT_TIMEOUT, "the last launch's main window to go")
        server = self.server()
        server.add("/", body)
        shell = self.launch(server.url("/"))
        main_window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        server.wait_report({"ready": True}, EVENT_TIMEOUT)
        return server, shell, main_window

    def use_page(self, server, window, count=1):
        """Clicks the page, as a user starting to work in it, and waits for the page to see its `count`th
        click. Not at its middle: that is where the pointer of a new display already is, and a --sync move
        there never ends."""
        self.click_point(window.x + window.width // 3 + count, window.y + window.height // 3)
        wait_for(lambda: len(server.reports({"clicked": True})) >= count, EVENT_TIMEOUT, f"click {count}")

    def ask_to_close(self, window, how):
        """A close request as the window manager's close button sends it, or a shortcut pressed in main."""
        if how == "close":
            self.windows.request_close(window.id)
        else:
            self.press_keys(how, window=window)

    def answer(self, dialog, key):
        """Presses `key` in the dialog, once it holds the focus, and waits for it to go."""
        self.press_keys(key, window=dialog)
        def gone():
            info = self.windows.info(dialog.id)
            return info is None or not info.viewable
        wait_for(gone, EVENT_TIMEOUT, "the dialog to close")

    def stay(self, how, key):
        server, shell, main_window = self.revealed(UNSAVED_PAGE)
        self.use_page(server, main_window)
        self.ask_to_close(main_window, how)
        dialog = self.windows.wait_window(EVENT_TIMEOUT, viewable=True, title=LEAVE_DIALOG)
        self.answer(dialog, key)
        # The page still answers the user after the close was given up.
        self.use_page(server, main_window, count=2)
        self.assertTrue(shell.running(), "Stay keeps the shell running")
        self.assertTrue(self.windows.info(main_window.id).viewable)
        self.assertEqual(server.requests_for("/pagehide"), [], "a page that stays is not hidden")

    def leave(self, how):
        server, shell, main_window = self.revealed(UNSAVED_PAGE)
        self.use_page(server, main_window)
        self.ask_to_close(main_window, how)
        dialog = self.windows.wait_window(EVENT_TIMEOUT, viewable=True, title=LEAVE_DIALOG)
        self.answer(dialog, "alt+l")
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)
        self.assertEqual(len(server.requests_for("/pagehide")), 1)

    def test_stay_keeps_the_shell_running(self):
        self.stay("close", "alt+s")

    def test_closing_the_dialog_of_a_quit_is_staying(self):
        self.stay("ctrl+q", "Escape")

    def test_leave_closes(self):
        self.leave("close")

    def test_leave_quits(self):
        self.leave("ctrl+q")

    def test_pagehide_reaches_the_server_before_the_exit(self):
        for how in ("close", "ctrl+w"):
            with self.subTest(how):
                server, shell, main_window = self.revealed(leaving_page())
                self.ask_to_close(main_window, how)
                self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)
                self.assertEqual(len(server.requests_for("/pagehide")), 1)

    def test_a_busy_page_is_still_asked_before_it_closes(self):
        for how in ("close", "ctrl+w"):
            with self.subTest(how):
                server, shell, main_window = self.revealed(BUSY_UNSAVED_PAGE)
                self.use_page(server, main_window)
                self.ask_to_close(main_window, how)
                dialog = self.windows.wait_window(EVENT_TIMEOUT, viewable=True, title=LEAVE_DIALOG)
                self.answer(dialog, "alt+s")
                self.use_page(server, main_window, count=2)
                self.assertTrue(shell.running(), "Stay keeps the shell running")
                self.assertEqual(server.requests_for("/pagehide"), [], "a page that stays is not hidden")
                shell.stop()

    def stuck(self, how):
        server, shell, main_window = self.revealed(STUCK_PAGE)
        self.use_page(server, main_window)
        server.wait_request("/hanging", EVENT_TIMEOUT)
        self.ask_to_close(main_window, how)
        self.assertEqual(shell.wait_exit(HUNG_PAGE_TIMEOUT), 0)
        self.assertEqual(self.windows.find(title=LEAVE_DIALOG), [])

    def test_a_page_that_does_not_answer_never_blocks_closing(self):
        self.stuck("close")

    def test_a_page_that_does_not_answer_never_blocks_quitting(self):
        self.stuck("ctrl+q")

if __name__ == "__main__":
    main()
