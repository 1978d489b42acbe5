"""What main shows in its first frames on screen at the reveal: the page, never an empty window first.

The screen is sampled at a few points of main's page, away from the boot card, as fast as the X server
answers, from before the launch until the page shows at every point. Each sample must show either what
was there before main (the desktop) or the page's own colour: an empty main (the toolkit's grey, white,
the window's background) at any point, even for one sample, fails."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from Xlib import X  # noqa: E402
from Xlib import display as xdisplay  # noqa: E402

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import page  # noqa: E402
from harness.server import Gate  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

PAGE_COLOUR = (0x20, 0x60, 0xC0)
PAGE = page(body="<h1 style='color:white'>service</h1>",
            script="document.documentElement.style.background = 'rgb(32, 96, 192)';")
# Inside main's page (below its menu bar, inside a window manager's frame) and outside the boot card, on a
# 1920x1080 screen with both windows centred.
PROBES = ((300, 250), (1620, 250), (300, 900), (1620, 900))
# How many samples in a row must show the page before the reveal counts as done.
SETTLED = 5


class Sampler:
    """Reads the probe points of the root window, as the screen shows them."""

    def __init__(self, display_name):
        self._x = xdisplay.Display(display_name)
        self._root = self._x.screen().root

    def close(self):
        self._x.close()

    def sample(self):
        pixels = []
        for x, y in PROBES:
            data = self._root.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
            pixels.append((data[2], data[1], data[0]))
        return tuple(pixels)


class RevealFramesTest(ShellTestCase):
    def test_the_first_frame_of_main_on_screen_shows_its_page(self):
        server = self.server()
        gate = Gate()
        server.add("/", PAGE, gate=gate)
        sampler = Sampler(self.display.name)
        self.addCleanup(sampler.close)

        self.launch(server.url("/"))
        self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        server.wait_request("/", EVENT_TIMEOUT)
        # main is still hidden: the screen shows the desktop there, as any compositing manager paints it.
        desktop = sampler.sample()
        self.assertNotIn(PAGE_COLOUR, desktop)
        gate.open()

        seen = []  # (seconds since the gate opened, sample) for each change
        opened = time.monotonic()
        in_a_row = 0
        while in_a_row < SETTLED:
            if time.monotonic() - opened > LAUNCH_TIMEOUT + EVENT_TIMEOUT:
                self.fail(f"main's page never showed at every probe; samples: {seen}")
            current = sampler.sample()
            if not seen or seen[-1][1] != current:
                seen.append((round(time.monotonic() - opened, 3), current))
            in_a_row = in_a_row + 1 if all(pixel == PAGE_COLOUR for pixel in current) else 0

        for moment, pixels in seen:
            for probe, pixel, before in zip(PROBES, pixels, desktop):
                self.assertIn(pixel, (before, PAGE_COLOUR),
                              f"at {probe}, {moment} s after the page was let through, the screen showed {pixel}: "
                              f"neither the desktop {before} nor main's page; samples: {seen}")
        # What was sampled was main, revealed.
        self.windows.wait_window(EVENT_TIMEOUT, viewable=True, **MAIN)


class CompositedRevealFramesTest(RevealFramesTest):
    compositor = True


class ManagedRevealFramesTest(RevealFramesTest):
    window_manager = True


if __name__ == "__main__":
    main()
