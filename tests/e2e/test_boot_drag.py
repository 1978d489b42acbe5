"""The frameless boot window moves when its card is dragged, from any point of it, text included; the
main window, which has a title bar for that, leaves drags on its page to the page."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.screenshot import screenshot  # noqa: E402
from harness.server import Gate  # noqa: E402
from harness.waiting import holds_for, wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH, SPLASH_SIZE  # noqa: E402

CARD = (0xF5, 0xF0, 0xE8)
WIDTH, HEIGHT = SPLASH_SIZE
INK = 40  # how far from the card colour a pixel must be to count as a glyph's
# Bands of the card in window pixels that hold the wordmark and the legal line, with room to spare:
# the wordmark's 24 px line sits under the 106 px mark, the legal line's box ends 22 px above the bottom.
WORDMARK_ROWS = range(190, 235)
LEGAL_ROWS = range(HEIGHT - 42, HEIGHT - 18)
COLUMNS = range(40, WIDTH - 40)
TRAVEL = (120, 80)
STEPS = 4
# After a drag has ended, the pointer goes on moving for this long while the window must stay put.
AFTER_RELEASE = 0.5


def distance(pixel, colour):
    return max(abs(a - b) for a, b in zip(pixel, colour))


class DragCase(ShellTestCase):
    def current(self, window):
        """The window as it is now; fails the test once it is gone."""
        info = self.windows.info(window.id)
        if info is None:
            self.fail(f"window {window.id:#x} closed during the test")
        return info

    def wait_position(self, window, expected, when):
        """Wait until the window is at `expected`; `when` names the moment in a failure. The boot timer
        closes the boot window fifteen seconds after the launch, which ends the wait too."""
        last = [window.position]

        def there():
            info = self.windows.info(window.id)
            if info is None:
                self.fail(f"the window closed at {last[0]} while waiting for it at {expected} after {when}")
            last[0] = info.position
            return last[0] == expected

        wait_for(there, EVENT_TIMEOUT, lambda: f"the window at {expected} after {when} (it is at {last[0]})")

    def press(self, window, point):
        """Move the pointer to `point` of the window (window coordinates) and press the primary button."""
        x, y = window.x + point[0], window.y + point[1]
        self.button_down(at=(x, y))
        return x, y

    def travel(self, start, follower=None):
        """With the button held, move the pointer from `start` by TRAVEL in STEPS equal steps, then release.

        With a `follower` (a window's position at the press), each step waits until that window has moved
        as far as the pointer, so the release cannot overtake the move.
        """
        for step in range(1, STEPS + 1):
            dx, dy = TRAVEL[0] * step // STEPS, TRAVEL[1] * step // STEPS
            self.move_pointer(start[0] + dx, start[1] + dy)
            if follower is not None:
                self.wait_position(follower, (follower.x + dx, follower.y + dy), f"step {step} of the drag")
        self.button_up()


class BootDragTest(DragCase):
    def boot_card(self):
        """Launch with the service held, so the boot window stays up, and return the boot window once the
        card is painted, with a screenshot of it."""
        server = self.server()
        server.add("/", page(body="<p>service</p>"), gate=Gate())
        self.launch(server.url("/"))
        window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)

        def painted():
            image = screenshot(self.display)
            return image.pixel(window.x + WIDTH // 2, window.y + 40) == CARD and image

        return window, wait_for(painted, LAUNCH_TIMEOUT, "the boot card to be painted")

    def glyph_point(self, image, window, rows):
        """A pixel of text on the card inside the band `rows`, the one nearest the band's middle."""
        inked = [(x, y) for y in rows for x in COLUMNS
                 if distance(image.pixel(window.x + x, window.y + y), CARD) > INK]
        self.assertTrue(inked, f"text is painted in rows {rows.start}..{rows.stop - 1}")
        middle = (WIDTH // 2, (rows.start + rows.stop) // 2)
        return min(inked, key=lambda p: abs(p[0] - middle[0]) + abs(p[1] - middle[1]))

    def test_dragging_the_card_over_its_text_moves_the_window_by_the_pointers_travel(self):
        window, image = self.boot_card()
        # Both points are found before the first drag: they stay where they are in the window.
        points = {"wordmark": self.glyph_point(image, window, WORDMARK_ROWS),
                  "legal line": self.glyph_point(image, window, LEGAL_ROWS)}
        for name, point in points.items():
            with self.subTest(name, point=point):
                before = self.current(window)
                start = self.press(before, point)
                self.travel(start, follower=before)
                moved = (before.x + TRAVEL[0], before.y + TRAVEL[1])
                # The drag ends with the release: the pointer moving on leaves the window where it is.
                self.move_pointer(start[0] + TRAVEL[0] - 60, start[1] + TRAVEL[1] - 40)
                holds_for(lambda: self.current(window).position == moved, AFTER_RELEASE,
                          f"the window at {moved} after the release")
                self.assertEqual(self.current(window).size, SPLASH_SIZE)


class MainDragTest(DragCase):
    def test_a_drag_on_mains_page_reaches_the_page_and_leaves_the_window_in_place(self):
        server = self.server()
        report = f"({REPORT_JS})"
        script = (f"for (const kind of ['mousedown', 'mouseup']) document.addEventListener(kind, "
                  f"(e) => {report}({{event: e.type, button: e.button}}));")
        server.add("/", page(script, body="<p style='height: 100vh'>service</p>"))
        self.launch(server.url("/"))
        window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")

        start = self.press(window, (300, 200))
        server.wait_report({"event": "mousedown", "button": 0}, EVENT_TIMEOUT)
        self.travel(start)
        server.wait_report({"event": "mouseup", "button": 0}, EVENT_TIMEOUT)
        self.assertEqual(self.current(window).position, window.position)


if __name__ == "__main__":
    main()
