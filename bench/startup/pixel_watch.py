"""Screenshots of one window, taken back to back until the benchmark page's own content shows in them."""

import time

from Xlib import X
from Xlib import display as xdisplay

# The page's top bar: its links, in the engine's link blue, a colour that no blank frame (black before the
# first paint, light grey or white after it), window background or `splash` over the window has.
REGION = (0, 0, 800, 400)
LINK_PIXELS = 200  # a few letters' worth, so that a stray pixel is not the page


class PixelWatch:
    def __init__(self, display_name):
        self._connection = xdisplay.Display(display_name)

    def _shows_page(self, window_id):
        window = self._connection.create_resource_object("window", window_id)
        try:
            geometry = window.get_geometry()
            width, height = min(REGION[2], geometry.width), min(REGION[3], geometry.height)
            image = window.get_image(REGION[0], REGION[1], width, height, X.ZPixmap, 0xFFFFFFFF)
        except Exception:  # the window is gone or not viewable yet
            return False
        data = image.data
        link = 0
        # 32-bit ZPixmap, blue green red pad; every fourth pixel is plenty for a line of text.
        for offset in range(0, len(data) - 3, 16):
            if data[offset] >= 180 and data[offset + 1] <= 80 and data[offset + 2] <= 80:
                link += 1
                if link >= LINK_PIXELS // 4:
                    return True
        return False

    def wait_page(self, window_id, deadline):
        """The time of the first screenshot of window_id that shows the page, or None at deadline."""
        while time.monotonic() < deadline:
            taken = time.monotonic()
            if self._shows_page(window_id):
                return taken
            time.sleep(0.005)
        return None
