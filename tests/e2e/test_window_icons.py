"""Both windows carry the application icon at every size a dock or a task switcher asks for, all of it in
_NET_WM_ICON, the largest too (GDK alone would leave out the 512 px image). So does a window opened long
after start, when the list made for the start's windows has been let go."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.app_menu import open_about  # noqa: E402
from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import page  # noqa: E402
from harness.server import Gate  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import ABOUT_TITLE, EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

SIDES = (16, 24, 32, 48, 64, 128, 256, 512)
DRAWING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "icons", "marbleck.svg")


def rendered(side):
    """The drawing at `side` px as the ARGB values _NET_WM_ICON holds, rendered here the way the build does."""
    png = subprocess.run(["rsvg-convert", "--width", str(side), "--height", str(side), "--format", "png", DRAWING],
                         check=True, capture_output=True, timeout=30).stdout
    rgba = subprocess.run(["convert", "png:-", "-depth", "8", "rgba:-"], input=png,
                          check=True, capture_output=True, timeout=30).stdout
    return [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2] for i in range(0, len(rgba), 4)]


class WindowIconsTest(ShellTestCase):
    def assert_every_size(self, window, name):
        # GDK writes its shortened list first, at the window's realisation, and the full one follows.
        expected = [(side, side) for side in SIDES]
        seen = []

        def every_size():
            seen[:] = [self.windows.icons(window.id)]
            return seen[0] if seen[0] is not None and sorted(seen[0]) == expected else None

        icons = wait_for(every_size, EVENT_TIMEOUT,
                         lambda: f"{name}'s _NET_WM_ICON at {SIDES} (sizes seen: {seen[0] and sorted(seen[0])})")
        for side in (16, 512):
            self.assertEqual(icons[(side, side)], rendered(side), f"{name}'s {side} px image")

    def test_splash_and_main_carry_every_size(self):
        server = self.server()
        gate = Gate()
        server.add("/", page(body="service"), gate=gate)
        self.launch(server.url("/"))
        splash = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        self.assert_every_size(splash, "splash")
        gate.open()
        main_window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        self.assert_every_size(main_window, "main")

    def test_the_about_window_opened_after_start_carries_every_size(self):
        server = self.server()
        server.add("/", page(body="service"))
        self.launch(server.url("/"))
        main_window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        about = open_about(self, main_window, ABOUT_TITLE, EVENT_TIMEOUT)
        self.assert_every_size(about, "the About window")


if __name__ == "__main__":
    main()
