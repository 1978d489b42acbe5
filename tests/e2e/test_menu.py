"""The application menu's shortcuts, pressed on the keyboard of the shell's focused window."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.server import Gate  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

TEXT = "Marbleck clipboard check"


class MenuTest(ShellTestCase):
    def run_x(self, *argv):
        return subprocess.run(list(argv), env={"DISPLAY": self.display.name, "PATH": os.environ["PATH"]},
                              check=True, timeout=30, capture_output=True).stdout

    def press(self, window, *keys):
        # Without a window manager, GTK only gets keys once its window holds the X focus.
        self.run_x("xdotool", "windowfocus", "--sync", str(window.id))
        wait_for(lambda: self.windows.focused() == window.id, EVENT_TIMEOUT, "the window to take the focus")
        self.run_x("xdotool", "key", *keys)

    def revealed(self, body="service", script=""):
        server = self.server()
        server.add("/", page(script, body=body))
        shell = self.launch(server.url("/"))
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        return server, shell, main

    def test_control_q_quits_with_status_0_while_splash_is_up(self):
        server = self.server()
        server.add("/", page(body="service"), gate=Gate())
        shell = self.launch(server.url("/"))
        splash = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        server.wait_request("/", EVENT_TIMEOUT)
        self.press(splash, "ctrl+q")
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)

    def test_control_q_quits_with_status_0_from_main(self):
        _, shell, main = self.revealed()
        self.press(main, "ctrl+q")
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)

    def test_control_w_on_main_as_the_only_window_exits_with_status_0(self):
        _, shell, main = self.revealed()
        self.press(main, "ctrl+w")
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)
        self.assertEqual(shell.diagnostics(), [])

    def test_select_all_then_copy_puts_the_page_text_on_the_clipboard(self):
        script = f"addEventListener('load', () => ({REPORT_JS})({{loaded: true}}));"
        server, shell, main = self.revealed(body=f"<p>{TEXT}</p>", script=script)
        server.wait_report({"loaded": True}, EVENT_TIMEOUT)
        self.press(main, "ctrl+a")
        self.press(main, "ctrl+c")
        clipboard = wait_for(lambda: self._clipboard(), EVENT_TIMEOUT, "text on the clipboard")
        self.assertEqual(clipboard.strip(), TEXT)
        self.assertTrue(shell.running())

    def _clipboard(self):
        try:
            return subprocess.run(["xclip", "-o", "-selection", "clipboard"], timeout=10, capture_output=True,
                                  env={"DISPLAY": self.display.name, "PATH": os.environ["PATH"]}).stdout.decode()
        except subprocess.TimeoutExpired:
            return ""

    def test_f10_opens_the_menu_bar_of_main_and_escape_closes_it(self):
        _, shell, main = self.revealed()
        before = {w.id for w in self.windows.find(viewable=True)}
        self.press(main, "F10")
        opened = wait_for(lambda: [w for w in self.windows.find(viewable=True) if w.id not in before],
                          EVENT_TIMEOUT, "a menu to open")
        # The first menu, the application menu, drops down from the top-left of main.
        self.assertEqual(len(opened), 1)
        self.assertTrue(main.x <= opened[0].x < main.x + 200 and main.y < opened[0].y < main.y + 100, opened[0])
        self.run_x("xdotool", "key", "Escape")
        wait_for(lambda: not self.windows.info(opened[0].id) or not self.windows.info(opened[0].id).viewable,
                 EVENT_TIMEOUT, "the menu to close")
        self.assertTrue(shell.running())


if __name__ == "__main__":
    main()
