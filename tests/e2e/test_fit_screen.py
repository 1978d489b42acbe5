"""Screens smaller than main's size: all of main is on the screen, at its size fitted to the screen, while
what fits keeps the launch's geometry (the boot window's size and centring).

Under Wayland the compositor places every window and keeps its top bar for itself: there, all of main (and
GTK's title bar) lies within the compositor's work area, and no position is the shell's to check."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main, wayland  # noqa: E402
from harness.pages import page  # noqa: E402
from harness.screenshot import screenshot  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, SPLASH_SIZE, SPLASH_TITLE, TITLE  # noqa: E402

# A magenta square fixed in the page's bottom-right corner: on the screen only when all of main is.
CORNER = (255, 0, 255)
CORNER_PAGE = page(body='<div style="position:fixed; right:0; bottom:0; width:12px; height:12px; '
                        'background:#ff00ff"></div>')


class FitScreenMixin:
    scale = 1

    def launch_on_screen(self):
        server = self.server()
        server.add("/", CORNER_PAGE)
        env = {"GDK_SCALE": str(self.scale)} if self.scale != 1 else None
        self.launch(server.url("/"), env=env)
        width, height = self.screen
        splash = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, title=SPLASH_TITLE,
                                          size=tuple(side * self.scale for side in SPLASH_SIZE))
        if not wayland():
            self.assertEqual(splash.position, ((width - splash.width) // 2, (height - splash.height) // 2),
                             "the boot window fits, so it keeps its size and centring")
        found = wait_for(lambda: [w for w in self.windows.find(title=TITLE, viewable=True) if w.id != splash.id],
                         EVENT_TIMEOUT, "main to be revealed")
        return found[0]

    def outer(self, window):
        """The window with the window manager's frame round it, as (left, top, right, bottom)."""
        left, right, top, bottom = self.windows.frame_extents(window.id)
        return (window.x - left, window.y - top, window.x + window.width + right, window.y + window.height + bottom)

    def usable_area(self):
        """Where windows may lie, as (left, top, right, bottom): the screen, or under Wayland the work area
        that the compositor reads from its own panels."""
        x, y, width, height = self.display.work_area() if wayland() else (0, 0, *self.screen)
        return (x, y, x + width, y + height)

    def assert_wholly_on_screen(self, window):
        left, top, right, bottom = area = self.usable_area()
        inside = lambda outer: (outer[0] >= left and outer[1] >= top and outer[2] <= right  # noqa: E731
                                and outer[3] <= bottom)
        # Under a window manager the frame is known only once main is on screen, and main is fitted to it then.
        window = wait_for(lambda: (lambda w: w if w is not None and inside(self.outer(w)) else None)(
            self.windows.info(window.id)), EVENT_TIMEOUT, lambda: f"main and its frame inside {area}: "
                          f"{self.outer(self.windows.info(window.id))}")
        # The page's own bottom-right corner is painted on the screen.
        wait_for(lambda: screenshot(self.display).pixel(window.x + window.width - 3, window.y + window.height - 3)
                 == CORNER, EVENT_TIMEOUT, "main's bottom-right corner to be on the screen")
        return window


class SmallScreenTest(FitScreenMixin, ShellTestCase):
    screen = (1024, 600)

    def test_main_fills_a_screen_smaller_than_its_minimum(self):
        window = self.assert_wholly_on_screen(self.launch_on_screen())
        if wayland():
            self.assertEqual(self.outer(window), self.usable_area(), "main and its title bar fill the work area")
            return
        self.assertEqual((window.position, window.size), ((0, 0), (1024, 600)))
        self.assertEqual(window.min_size, (1024, 600), "the minimum height is brought down to the screen's")


class SmallScreenUnderWindowManagerTest(FitScreenMixin, ShellTestCase):
    screen = (1024, 600)
    window_manager = True

    def test_main_and_its_frame_are_on_the_screen(self):
        window = self.assert_wholly_on_screen(self.launch_on_screen())
        left, right, top, bottom = self.windows.frame_extents(window.id)
        self.assertGreater(top, 0, "openbox draws a title bar")
        self.assertEqual(window.size, (1024 - left - right, 600 - top - bottom), "main fills what the frame leaves")
        self.assertEqual(window.min_size, window.size, "and may be made as small as that, no smaller")


class ScaleTwoTest(FitScreenMixin, ShellTestCase):
    screen = (2560, 1600)
    scale = 2

    def test_main_is_inside_a_screen_of_half_its_size_in_points(self):
        window = self.assert_wholly_on_screen(self.launch_on_screen())
        # 1280 by 800 points: the whole screen, at two pixels a point.
        self.assertEqual((window.position, window.size), ((0, 0), (2560, 1600)))
        self.assertEqual(window.min_size, (2048, 1400), "the minimum, 1024 by 700 points, fits and is kept")


if __name__ == "__main__":
    main()
