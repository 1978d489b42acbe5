"""A page that prints in a loop, as a hostile page would: window.print() opens a dialog only for the
user's click or key press, one per action, from the page or a frame of another origin; the page is not
stopped meanwhile, and Quit and the window's close button work while the dialog is up."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN  # noqa: E402

# Prints over and over and tells how often print() has returned. WebKit's own dialog would hold the page
# inside print() until it closed.
LOOP = f"""
let calls = 0;
setInterval(() => {{
  print();
  calls += 1;
  if (calls % 10 === 0) ({REPORT_JS})({{calls}});
}}, 20);
"""
DIALOG = {"title": "Print", "viewable": True}


class PrintingTest(ShellTestCase):
    window_manager = True

    def launch_loop(self, in_frame):
        """main on a page whose loop runs in the page itself or in a frame of another origin; returns
        (the server the loop reports to, shell, main)."""
        service = self.server()
        if in_frame:
            other = self.server("127.0.0.2")
            other.add("/frame", page(LOOP))
            service.add("/", page(body=f'<iframe src="{other.url("/frame")}" width=400 height=300></iframe>'))
            looping = other
        else:
            service.add("/", page(LOOP))
            looping = service
        shell = self.launch(service.url("/"))
        window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        return looping, shell, window

    def wait_calls(self, server, more_than):
        """Wait until the loop has returned from print() more than `more_than` times; that count."""
        counts = lambda: [r.data["calls"] for r in server.reports() if isinstance(r.data, dict)]  # noqa: E731
        return wait_for(lambda: (lambda c: max(c) if c and max(c) > more_than else None)(counts()),
                        EVENT_TIMEOUT, lambda: f"print() to return more than {more_than} times (now: {counts()})")

    def assert_dialogs(self, count):
        self.assertEqual(len(self.windows.find(**DIALOG)), count)

    def test_no_dialog_without_a_click(self):
        for in_frame in (False, True):
            with self.subTest(in_frame=in_frame):
                looping, shell, _ = self.launch_loop(in_frame)
                self.wait_calls(looping, 30)
                self.assert_dialogs(0)
                shell.stop()

    def test_one_click_one_dialog_even_from_a_frame(self):
        looping, shell, window = self.launch_loop(in_frame=True)
        self.click_point(window.x + 100, window.y + 100)
        dialog = self.windows.wait_window(EVENT_TIMEOUT, **DIALOG)
        # The loop goes on, and asks for no second dialog.
        self.wait_calls(looping, self.wait_calls(looping, 0) + 30)
        self.assert_dialogs(1)
        self.windows.request_close(dialog.id)
        wait_for(lambda: not self.windows.find(**DIALOG), EVENT_TIMEOUT, "the dialog to close")
        # Closing it was no click in the page: the next prints open nothing.
        self.wait_calls(looping, self.wait_calls(looping, 0) + 30)
        self.assert_dialogs(0)
        # Another click, another dialog.
        self.click_point(window.x + 100, window.y + 100)
        self.windows.wait_window(EVENT_TIMEOUT, **DIALOG)
        self.assertTrue(shell.running())

    def test_quit_works_while_the_dialog_is_up(self):
        _, shell, window = self.launch_loop(in_frame=False)
        self.click_point(window.x + 100, window.y + 100)
        dialog = self.windows.wait_window(EVENT_TIMEOUT, **DIALOG)
        wait_for(lambda: self.windows.focused() == dialog.id, EVENT_TIMEOUT, "the dialog to take the focus")
        self.press_keys("ctrl+q")
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)

    def test_the_close_button_works_while_the_dialog_is_up(self):
        _, shell, window = self.launch_loop(in_frame=False)
        self.click_point(window.x + 100, window.y + 100)
        self.windows.wait_window(EVENT_TIMEOUT, **DIALOG)
        self.windows.request_close(window.id)
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)


if __name__ == "__main__":
    main()
