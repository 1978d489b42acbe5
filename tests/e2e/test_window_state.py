"""main's size, position, maximised state and page zoom come back at the next launch, under a window
manager as a user has one; a state file that is damaged, or cannot be read or written, gives the first
launch's geometry with one line."""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main, wayland  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.shell import DIAGNOSTIC_PREFIX  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from harness.server import Gate  # noqa: E402
from product import (EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN_SIZE, SPLASH, SPLASH_SIZE, TITLE, WM_CLASS_INSTANCE,  # noqa: E402
                     centred)

DAMAGED_LINE = DIAGNOSTIC_PREFIX + "ignored a damaged window state, which will be replaced: "
UNREADABLE_LINE = DIAGNOSTIC_PREFIX + "could not read the window state: "
UNSAVED_LINE = DIAGNOSTIC_PREFIX + "could not save the window state: "
# The page's width in CSS pixels, once main is on screen: a hidden window lays out at no width.
WIDTH_ONCE_SHOWN = ("const timer = setInterval(() => { if (innerWidth > 0) { clearInterval(timer); "
                    f"({REPORT_JS})({{inner_width: innerWidth}}); }} }}, 20);")
# A size and place no launch would pick by itself.
MOVED = (130, 70, 1200, 760)


def state_path(profile):
    """Where main's state is kept when XDG_STATE_HOME is not set: ~/.local/state."""
    return os.path.join(profile.home, ".local", "state", WM_CLASS_INSTANCE, "window-main.json")


def read_state(path):
    """The saved state as a dict, or None while there is none (or only a part, which must never be)."""
    try:
        with open(path, encoding="utf-8") as state:
            return json.load(state)
    except FileNotFoundError:
        return None


class LaunchesMixin:
    def run_x(self, *argv):
        return subprocess.run(list(argv), env={"DISPLAY": self.display.name, "PATH": os.environ["PATH"]},
                              check=True, timeout=30, capture_output=True).stdout

    def press(self, window, *keys):
        self.focus_window(window, EVENT_TIMEOUT)
        self.press_keys(*keys)

    def launch_in_state(self, name, what, state):
        """Launch and return main once it is on screen with `state` (a WindowInfo predicate)."""
        self.shell = self.launch(self.server_url, name=name)
        return wait_for(lambda: [w for w in self.windows.find(title=TITLE, pid=self.shell.pid, viewable=True)
                                 if state(w)], LAUNCH_TIMEOUT, f"main to open {what}")[0]

    def launch_main(self, name, **criteria):
        """Launch on the test's service page and return main once it is on screen."""
        self.shell = self.launch(self.server_url, name=name)
        return self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, title=TITLE, pid=self.shell.pid,
                                        **criteria)

    def close_and_wait(self, window):
        self.windows.request_close(window.id)
        self.assertEqual(self.shell.wait_exit(EVENT_TIMEOUT), 0)

    def wait_saved(self, what, check):
        path = state_path(self.profile)
        return wait_for(lambda: (lambda state: state if state is not None and check(state) else None)(read_state(path)),
                        EVENT_TIMEOUT, lambda: f"{what} in {path} (now: {read_state(path)})")

    def setUp(self):
        super().setUp()
        server = self.server()
        server.add("/", page(WIDTH_ONCE_SHOWN))
        self.service = server
        self.server_url = server.url("/")


class UnderWindowManagerTest(LaunchesMixin, ShellTestCase):
    window_manager = True

    def moved(self, window):
        """Move and resize main as the user would, and wait until that is saved; return main then."""
        self.wait_saved("main's first state", lambda s: True)
        before = os.stat(state_path(self.profile))
        self.windows.request_geometry(window.id, *MOVED)
        moved = wait_for(lambda: (lambda w: w if w.size == MOVED[2:] else None)(self.windows.info(window.id)),
                         EVENT_TIMEOUT, f"main to become {MOVED[2:]}")
        self.wait_saved("the new size and place",
                        lambda s: (s["width"], s["height"]) == MOVED[2:] and (s["x"], s["y"]) != centred(MAIN_SIZE))
        # Written to a file of its own and renamed over the old one, never rewritten in place: a reader sees
        # one whole state or the other. No temporary file stays behind (one may be there during a save).
        self.assertNotEqual(os.stat(state_path(self.profile)).st_ino, before.st_ino)
        folder = os.path.dirname(state_path(self.profile))
        wait_for(lambda: os.listdir(folder) == ["window-main.json"], EVENT_TIMEOUT,
                 lambda: f"only the state file in {folder} (now: {os.listdir(folder)})")
        return self.windows.info(moved.id)

    def test_size_and_position_survive_a_relaunch(self):
        first = self.launch_main("first", size=MAIN_SIZE)
        moved = self.moved(first)
        self.close_and_wait(first)

        second = self.launch_main("second", size=MOVED[2:])
        self.assertEqual(second.position, moved.position)
        self.assertFalse(second.maximized)
        self.assertEqual([line for line in self.shell.diagnostics()], [])

    def test_maximised_survives_and_keeps_the_normal_size(self):
        first = self.launch_main("first", size=MAIN_SIZE)
        moved = self.moved(first)
        self.windows.request_maximized(first.id, True)
        wait_for(lambda: self.windows.info(first.id).maximized, EVENT_TIMEOUT, "main to be maximised")
        saved = self.wait_saved("the maximised state", lambda s: s["maximized"])
        # The place is the frame's, where the request put it (its win_gravity is NorthWest).
        self.assertEqual((saved["x"], saved["y"], saved["width"], saved["height"]), MOVED,
                         "the normal size and place are kept while maximised")
        self.close_and_wait(first)

        second = self.launch_in_state("second", "maximised", lambda w: w.maximized)
        self.windows.request_maximized(second.id, False)
        restored = wait_for(lambda: (lambda w: w if not w.maximized and w.size == MOVED[2:] else None)(
            self.windows.info(second.id)), EVENT_TIMEOUT, "main to come back to its normal size")
        self.assertEqual(restored.position, moved.position)


    def test_full_screen_survives_a_relaunch(self):
        first = self.launch_main("first", size=MAIN_SIZE)
        self.windows.request_fullscreen(first.id, True)
        wait_for(lambda: self.windows.info(first.id).fullscreen, EVENT_TIMEOUT, "main to be full screen")
        self.wait_saved("the full-screen state", lambda s: s["fullscreen"])
        self.close_and_wait(first)

        second = self.launch_in_state("second", "full screen", lambda w: w.fullscreen)
        self.assertEqual(second.size, self.screen)
        self.windows.request_fullscreen(second.id, False)
        wait_for(lambda: (lambda w: not w.fullscreen and w.size == MAIN_SIZE)(self.windows.info(second.id)),
                 EVENT_TIMEOUT, "main to come back to its normal size")

    def launch_player_full_screen(self):
        """Launch on a page that takes the whole screen on the user's click, as a video player does; click it
        and return main once it is full screen, with the inode of the state saved before."""
        self.service.add("/player", page(
            f'addEventListener("click", () => document.documentElement.requestFullscreen().then('
            f'() => ({REPORT_JS})({{full_screen: true}})));'))
        self.shell = self.launch(self.service.url("/player"), name="first")
        first = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, title=TITLE, pid=self.shell.pid,
                                         size=MAIN_SIZE)
        self.wait_saved("main's first state", lambda s: True)
        before = os.stat(state_path(self.profile)).st_ino
        self.run_x("xdotool", "mousemove", "--sync", str(first.x + 200), str(first.y + 200), "click", "1")
        self.service.wait_report({"full_screen": True}, EVENT_TIMEOUT)
        wait_for(lambda: self.windows.info(first.id).fullscreen, EVENT_TIMEOUT, "main to be full screen")
        return first, before

    def test_a_pages_own_full_screen_is_not_remembered(self):
        first, before = self.launch_player_full_screen()
        # Going full screen is a change, saved a moment later: as the state before it.
        wait_for(lambda: os.stat(state_path(self.profile)).st_ino != before, EVENT_TIMEOUT,
                 "the state to be saved while the page is full screen")
        saved = read_state(state_path(self.profile))
        self.assertFalse(saved["fullscreen"], saved)
        self.assertEqual((saved["width"], saved["height"]), MAIN_SIZE, "the normal size is kept")
        # Closed right after the page leaves full screen, while the window manager is still giving the size
        # back: the normal size is what is kept.
        self.press(first, "Escape")
        wait_for(lambda: not self.windows.info(first.id).fullscreen, EVENT_TIMEOUT, "main to leave full screen")
        self.close_and_wait(first)

        second = self.launch_main("second", size=MAIN_SIZE)
        self.assertFalse(second.fullscreen)

    def test_closing_while_a_page_is_full_screen_quits_cleanly(self):
        # The web view goes while WebKit's full screen is still on: the process ends with status 0, not a
        # crash, and the next launch is not full screen.
        first, _ = self.launch_player_full_screen()
        self.close_and_wait(first)

        second = self.launch_main("second", size=MAIN_SIZE)
        self.assertFalse(second.fullscreen)

    def test_quitting_right_after_a_move_keeps_it(self):
        first = self.launch_main("first", size=MAIN_SIZE)
        self.windows.request_geometry(first.id, *MOVED)
        moved = wait_for(lambda: (lambda w: w if w.size == MOVED[2:] else None)(self.windows.info(first.id)),
                         EVENT_TIMEOUT, f"main to become {MOVED[2:]}")
        self.press(moved, "ctrl+q")
        self.assertEqual(self.shell.wait_exit(EVENT_TIMEOUT), 0)

        second = self.launch_main("second", size=MOVED[2:])
        self.assertEqual(second.position, moved.position)


class WithoutWindowManagerTest(LaunchesMixin, ShellTestCase):
    """The saved state's own faults: the window manager plays no part in them."""

    def write_state(self, content):
        path = state_path(self.profile)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as state:
            state.write(content)
        return path

    def test_zoom_survives_a_relaunch(self):
        self.write_state(json.dumps({"format": 1, "x": 240, "y": 90, "width": 1440, "height": 900,
                                     "maximized": False, "fullscreen": False, "zoom": 1.5}).encode())
        window = self.launch_main("zoomed", size=MAIN_SIZE)
        # At 150% the page lays out 1440 pixels as 960 CSS pixels.
        report = self.service.wait_report(lambda data: True, EVENT_TIMEOUT)
        self.assertEqual(report.data["inner_width"], 960, report.data)
        self.close_and_wait(window)
        self.assertEqual(read_state(state_path(self.profile))["zoom"], 1.5)

    def test_a_place_on_a_monitor_that_has_gone_comes_back_onto_the_screen(self):
        # Saved on a second monitor to the right of this 1920x1080 one, and larger than this one.
        self.write_state(json.dumps({"format": 1, "x": 2500, "y": 300, "width": 2400, "height": 1300,
                                     "maximized": False, "fullscreen": False, "zoom": 1}).encode())
        window = self.launch_main("launch", size=(1920, 1080))
        self.assertEqual(window.position, (0, 0))
        self.assertEqual(self.shell.diagnostics(), [])

    def test_a_place_partly_off_the_screen_is_moved_onto_it(self):
        self.write_state(json.dumps({"format": 1, "x": 1500, "y": -200, "width": 1100, "height": 800,
                                     "maximized": False, "fullscreen": False, "zoom": 1}).encode())
        window = self.launch_main("launch", size=(1100, 800))
        self.assertEqual(window.position, (1920 - 1100, 0))

    def check_first_launch_geometry(self, expected_line):
        window = self.launch_main("launch", size=MAIN_SIZE)
        # Under Wayland the compositor places main: only its size is the shell's.
        if not wayland():
            self.assertEqual(window.position, centred(MAIN_SIZE))
        report = self.service.wait_report(lambda data: True, EVENT_TIMEOUT)
        self.assertEqual(report.data["inner_width"], MAIN_SIZE[0], "no zoom")
        lines = self.shell.diagnostics()
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith(expected_line), lines)
        return window

    def test_damaged_state_gives_the_first_launch_geometry_and_is_replaced(self):
        path = self.write_state(b'{"format":1,"x":10,"y":10,"width":800,"hei')
        window = self.check_first_launch_geometry(DAMAGED_LINE)
        self.close_and_wait(window)
        self.assertEqual(read_state(path)["width"], MAIN_SIZE[0], "replaced by a whole state")
        self.assertEqual(len(self.shell.diagnostics()), 1, "one line, and none for the save")

    def test_wrong_types_give_the_first_launch_geometry(self):
        self.write_state(json.dumps({"format": 1, "x": "10", "y": 10, "width": 800, "height": 600,
                                     "maximized": False, "fullscreen": False, "zoom": 1}).encode())
        self.check_first_launch_geometry(DAMAGED_LINE)

    def test_state_that_cannot_be_read_or_saved_costs_a_line_each(self):
        # A folder where the file should be: it can be neither read as a file nor replaced by one.
        os.makedirs(state_path(self.profile))
        window = self.check_first_launch_geometry(UNREADABLE_LINE)
        self.close_and_wait(window)
        lines = self.shell.diagnostics()
        self.assertEqual(len(lines), 2, lines)
        self.assertTrue(lines[1].startswith(UNSAVED_LINE), lines)

    def test_quitting_during_the_boot_screen_keeps_the_first_geometry(self):
        gate = Gate()
        self.service.add("/", page(WIDTH_ONCE_SHOWN), gate=gate)
        self.shell = self.launch(self.server_url)
        splash = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        self.service.wait_request("/", EVENT_TIMEOUT)
        self.press(splash, "ctrl+q")
        self.assertEqual(self.shell.wait_exit(EVENT_TIMEOUT), 0)
        state = read_state(state_path(self.profile))
        # Under Wayland no position is kept, as a client cannot read one.
        place = {} if wayland() else dict(zip(("x", "y"), centred(MAIN_SIZE)))
        self.assertEqual({key: state[key] for key in ("x", "y", "width", "height") if key in state},
                         {**place, "width": MAIN_SIZE[0], "height": MAIN_SIZE[1]})
        self.assertEqual((state["maximized"], state["fullscreen"], state["zoom"]), (False, False, 1.0))

    def test_relative_state_home_falls_back_to_the_home_folder(self):
        self.shell = self.launch(self.server_url, env={"XDG_STATE_HOME": "relative-state"})
        window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, title=TITLE, size=MAIN_SIZE)
        self.close_and_wait(window)
        self.assertEqual(read_state(state_path(self.profile))["width"], MAIN_SIZE[0])


if __name__ == "__main__":
    main()
