"""The application menu's shortcuts, pressed on the keyboard of the shell's focused window."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.accessibility import wait_node  # noqa: E402
from harness.app_menu import open_about  # noqa: E402
from harness.case import ShellTestCase, main, wayland  # noqa: E402
from harness.clipboard import clipboard_text  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.server import Gate  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import ABOUT_TITLE, EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, MAIN_SIZE, SCREEN, SPLASH  # noqa: E402

TEXT = "Marbleck clipboard check"


class MenuTest(ShellTestCase):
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
        self.press_keys("ctrl+q", window=splash)
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)

    def test_control_q_quits_with_status_0_from_main(self):
        _, shell, main = self.revealed()
        self.press_keys("ctrl+q", window=main)
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)

    def test_control_w_on_main_as_the_only_window_exits_with_status_0(self):
        _, shell, main = self.revealed()
        self.press_keys("ctrl+w", window=main)
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)
        self.assertEqual(shell.diagnostics(), [])

    def test_select_all_then_copy_puts_the_page_text_on_the_clipboard(self):
        script = f"addEventListener('load', () => ({REPORT_JS})({{loaded: true}}));"
        server, shell, main = self.revealed(body=f"<p>{TEXT}</p>", script=script)
        server.wait_report({"loaded": True}, EVENT_TIMEOUT)
        self.press_keys("ctrl+a", window=main)
        self.press_keys("ctrl+c", window=main)
        clipboard = wait_for(lambda: clipboard_text(self.display), EVENT_TIMEOUT, "text on the clipboard")
        self.assertEqual(clipboard.strip(), TEXT)
        self.assertTrue(shell.running())

    def test_f10_opens_the_menu_bar_of_main_and_escape_closes_it(self):
        _, shell, main = self.revealed()
        before = {w.id for w in self.windows.find(viewable=True)}
        self.press_keys("F10", window=main)
        opened = wait_for(lambda: [w for w in self.windows.find(viewable=True) if w.id not in before],
                          EVENT_TIMEOUT, "a menu to open")
        # The first menu, the application menu, drops down from the top-left of main.
        self.assertEqual(len(opened), 1)
        self.assertTrue(main.x <= opened[0].x < main.x + 200 and main.y < opened[0].y < main.y + 100, opened[0])
        self.press_keys("Escape")
        # One read: under Wayland a menu that closes is gone at once, so a second read may find nothing.
        wait_for(lambda: (lambda info: not info or not info.viewable)(self.windows.info(opened[0].id)),
                 EVENT_TIMEOUT, "the menu to close")
        self.assertTrue(shell.running())

    def test_alt_and_a_menus_letter_open_that_menu(self):
        bus = self.session_bus()
        _, shell, main = self.revealed_on(bus)
        before = {w.id for w in self.windows.find(viewable=True)}
        # Alt+letter, and an item the menu that opens holds.
        for key, menu, item in [("alt+f", "File", "Print\u2026"), ("alt+e", "Edit", "Undo"),
                                ("alt+v", "View", "Reload"), ("alt+g", "Go", "Back"),
                                ("alt+w", "Window", "Minimize"), ("alt+h", "Help", "About Marbleck"),
                                ("alt+m", "Marbleck", "Quit Marbleck")]:
            with self.subTest(key):
                self.press_keys(key, window=main)
                opened = wait_for(lambda: [w for w in self.windows.find(viewable=True) if w.id not in before],
                                  EVENT_TIMEOUT, f"{key} to open a menu")
                wait_node(self.display, bus, EVENT_TIMEOUT, f"the {menu} menu to show {item!r}", role="menu item",
                          name=item, showing=True, pid=shell.pid, path=lambda path, menu=menu: menu in path)
                self.press_keys("Escape")
                wait_for(lambda: not [w for w in self.windows.find(viewable=True) if w.id in {o.id for o in opened}],
                         EVENT_TIMEOUT, "the menu to close")
        # In an open menu, an item's letter picks it.
        self.press_keys("alt+h", window=main)
        wait_for(lambda: [w for w in self.windows.find(viewable=True) if w.id not in before], EVENT_TIMEOUT,
                 "the Help menu to open")
        self.press_keys("a")
        about = self.windows.wait_window(EVENT_TIMEOUT, title=ABOUT_TITLE, viewable=True)
        self.windows.request_close(about.id)
        self.assertTrue(shell.running())

    def revealed_on(self, bus):
        server = self.server()
        server.add("/", page(body="service"))
        shell = self.launch(server.url("/"), env=bus.env())
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        return server, shell, main

    def test_the_help_menu_opens_about(self):
        _, shell, main = self.revealed()
        about = open_about(self, main, ABOUT_TITLE, EVENT_TIMEOUT)
        self.windows.request_close(about.id)
        wait_for(lambda: not self.windows.find(title=ABOUT_TITLE, viewable=True), EVENT_TIMEOUT,
                 "the About window to close")
        self.assertTrue(shell.running())


# Reports the page's inner size whenever it changes, numbered in the page's order; "f" asks for the page's
# own full screen and "x" leaves it.
SIZE_SCRIPT = f"""
let last = '', n = 0;
const tell = () => {{
  const size = innerWidth + 'x' + innerHeight;
  if (size === last) return;
  last = size;
  ({REPORT_JS})({{n: ++n, width: innerWidth, height: innerHeight}});
}};
addEventListener('keydown', (event) => {{
  if (event.key === 'f') document.documentElement.requestFullscreen();
  if (event.key === 'x') document.exitFullscreen();
}});
addEventListener('load', () => {{ tell(); setInterval(tell, 50); }});
"""


class FullScreenMenuBarTest(ShellTestCase):
    """Full screen needs a window manager under X11: without one, nothing grants the request. A Wayland
    compositor grants it itself."""

    def setUp(self):
        super().setUp()
        if not wayland():
            self.display.start_window_manager()

    def run_x(self, *argv):
        return subprocess.run(list(argv), env={"DISPLAY": self.display.name, "PATH": os.environ["PATH"]},
                              check=True, timeout=30, capture_output=True).stdout

    def main_focused(self):
        if wayland():
            focused = self.windows.focused()
            return focused is not None and focused in [w.id for w in self.windows.find(**MAIN)]
        # Between splash closing and the window manager focusing main, no window holds the focus and
        # xdotool fails: not yet, rather than an error.
        try:
            focused = self.windows.info(int(self.run_x("xdotool", "getwindowfocus")))
        except subprocess.CalledProcessError:
            return False
        return focused is not None and focused.title == MAIN["title"] and focused.size == MAIN_SIZE

    @staticmethod
    def size(server):
        reports = [r.data for r in server.reports(lambda data: "height" in data)]
        latest = max(reports, key=lambda data: data["n"]) if reports else None
        return latest and (latest["width"], latest["height"])

    def wait_size(self, server, predicate, what):
        return wait_for(lambda: predicate(self.size(server)) and self.size(server), EVENT_TIMEOUT,
                        lambda: f"{what} (page size now {self.size(server)})")

    def test_f11_and_the_pages_own_full_screen_hide_the_menu_bar_until_they_end(self):
        server = self.server()
        server.add("/", page(SIZE_SCRIPT))
        shell = self.launch(server.url("/"))
        # The page fills main below the menu bar: as wide as main, less high.
        windowed = self.wait_size(server, lambda size: size and size[0] == MAIN_SIZE[0] and 0 < size[1] < MAIN_SIZE[1],
                                  "the page at main's width under the menu bar")
        # The window manager gives the revealed main the focus (splash, of the same title, may have it first).
        wait_for(self.main_focused, LAUNCH_TIMEOUT, "main to take the focus")
        for enter, leave in (("F11", "F11"), ("f", "x")):
            with self.subTest(enter=enter):
                self.press_keys(enter)
                # Full screen with no menu bar: the page has the whole screen.
                self.wait_size(server, lambda size: size == SCREEN, "the page to fill the screen")
                self.press_keys(leave)
                self.wait_size(server, lambda size: size == windowed, f"the page back at {windowed}")
        self.assertTrue(shell.running())


if __name__ == "__main__":
    main()
