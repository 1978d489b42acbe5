"""The boot card as it is painted: rounded corners over the desktop, a centred lockup, and the stall
line that waits six seconds (or, with reduced motion, is there from the start); the same with and
without a compositing manager, from the first mapped frame on, and with large text."""

import os
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from Xlib import X, Xatom  # noqa: E402
from Xlib import display as xdisplay  # noqa: E402

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import page  # noqa: E402
from harness.screenshot import screenshot  # noqa: E402
from harness.server import Gate  # noqa: E402
from harness.waiting import holds_for, wait_for  # noqa: E402
from product import LAUNCH_TIMEOUT, SPLASH, SPLASH_SIZE  # noqa: E402

CARD = (0xF5, 0xF0, 0xE8)
DESKTOP = (0x33, 0x66, 0xAA)  # a colour the card never paints, so every corner pixel tells
WIDTH, HEIGHT = SPLASH_SIZE
RADIUS = 28
# Bands of the card in window pixels. The stall line's box ends 48 px above the card's bottom and
# the legal line's 22 px above it; each band holds its line's glyphs with room to spare.
LOCKUP_ROWS = range(RADIUS, HEIGHT - 70)
STALL_ROWS = range(HEIGHT - 70, HEIGHT - 46)
LEGAL_ROWS = range(HEIGHT - 42, HEIGHT - 18)
INNER_COLUMNS = range(RADIUS, WIDTH - RADIUS)
# The stall line fades in six seconds after the card is styled, and the card is styled after the
# launch began: until this long after the launch, the line cannot have started to show.
STALL_DELAY = 6.0
# The boot window closes fifteen seconds after the windows exist; the line must be seen before.
STALL_DEADLINE = 14.0
# How far a first frame may differ from the card (without a compositor, the pixels shown a shade off
# until the page is drawn).
SMOOTHING = 8
INK = 40  # how far from the card colour a pixel must be to count as painted
# The lockup: the mark, 140 px wide at 90:68, then an 18 px gap and the wordmark's 24 px line.
MARK_HEIGHT = 140 * 68 / 90
LOCKUP_HEIGHT = MARK_HEIGHT + 18 + 24
MARK_CENTRE_ROW = (HEIGHT - LOCKUP_HEIGHT) / 2 + MARK_HEIGHT / 2


def distance(pixel, colour):
    return max(abs(a - b) for a, b in zip(pixel, colour))


class Card:
    """The boot window's pixels in one screenshot, in window coordinates."""

    def __init__(self, image, window):
        self.image = image
        self.left, self.top = window.position

    def at(self, x, y):
        return self.image.pixel(self.left + x, self.top + y)

    def region(self, columns, rows):
        return [self.at(x, y) for y in rows for x in columns]

    def inked(self, columns, rows):
        """(x, y) of every pixel painted on the card inside the rectangle."""
        return [(x, y) for y in rows for x in columns if distance(self.at(x, y), CARD) > INK]

    def painted(self):
        """The card is on screen: its centre line, away from the lockup, shows the card colour."""
        return all(self.at(x, 40) == CARD for x in (RADIUS, WIDTH // 2, WIDTH - RADIUS))

    def stall_line_shown(self):
        return bool(self.inked(INNER_COLUMNS, STALL_ROWS))

    def pixels(self):
        return self.region(range(WIDTH), range(HEIGHT))


def closed_port():
    """A loopback port that nothing listens on: bound, then released."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class BootScreenCase(ShellTestCase):
    # Animations on, served explicitly, so the machine's own settings play no part.
    xsettings = {"Gtk/EnableAnimations": 1}
    # Each case also runs as a subclass without a compositing manager (the "...Uncomposited" classes at the
    # end), where X shows a window's clear pixels as black.
    composited = True

    def setUp(self):
        super().setUp()
        self.paint_desktop()
        # Started after the desktop is painted: xcompmgr reads the root's background pixmap at start.
        if self.composited:
            self.display.start_compositor()

    def paint_desktop(self):
        """Give the root window a solid background pixmap (_XROOTPMAP_ID), which the compositor
        paints wherever no window covers the screen. The connection keeps the pixmap alive."""
        connection = xdisplay.Display(self.display.name)
        self.addCleanup(connection.close)
        screen = connection.screen()
        colour = screen.default_colormap.alloc_color(*(channel * 257 for channel in DESKTOP)).pixel
        pixmap = screen.root.create_pixmap(8, 8, screen.root_depth)
        pixmap.fill_rectangle(pixmap.create_gc(foreground=colour), 0, 0, 8, 8)
        screen.root.change_attributes(background_pixmap=pixmap)
        screen.root.change_property(connection.intern_atom("_XROOTPMAP_ID"), Xatom.PIXMAP, 32, [pixmap.id])
        screen.root.clear_area()
        connection.sync()

    def launch_stalled(self, url=None, name="shell"):
        """Launch against a service that never finishes its first page, so the boot card stays up
        until the boot timer; return the launch, its boot window and the moment it began."""
        if url is None:
            server = self.server()
            server.add("/", page(body="<p>service</p>"), gate=Gate())
            url = server.url("/")
        began = time.monotonic()
        shell = self.launch(url, name=name)
        window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        return shell, window, began

    def card(self, window):
        return Card(screenshot(self.display), window)

    def first_card(self, window):
        """The card as first seen painted, once checked to be the card as it stays: with or without a
        compositor, nothing on it is drawn again differently, except the stall line as it fades in."""
        first = wait_for(lambda: (card := self.card(window)).painted() and card,
                         LAUNCH_TIMEOUT, "the boot card to be painted")
        settled = self.settled_card(window, LAUNCH_TIMEOUT)
        if not settled.painted():
            self.skipTest("the boot window closed before the card settled")
        self.assert_same_pixels(first, settled, [y for y in range(HEIGHT) if y not in STALL_ROWS],
                                "the card as first shown and as it stays")
        return first

    def assert_same_pixels(self, card, other, rows, what):
        """Both cards have the same pixels in these rows; else the first that differs is named (a
        difflib report of 100,000 pixels would take minutes)."""
        for y in rows:
            for x in range(WIDTH):
                if card.at(x, y) != other.at(x, y):
                    self.fail(f"{what}: at ({x}, {y}), {card.at(x, y)} against {other.at(x, y)}")

    def settled_card(self, window, timeout):
        """The first screenshot that equals the one before it: nothing on the card is moving."""
        previous = [self.card(window)]

        def unchanged():
            card = self.card(window)
            same = card.pixels() == previous[0].pixels()
            previous[0] = card
            return same and card

        return wait_for(unchanged, timeout, "the card to stop changing")

    def still_early(self, began):
        if time.monotonic() - began >= STALL_DELAY:
            self.skipTest("the card was first seen too late to observe it before the stall line")


class BootCardLooksTest(BootScreenCase):
    def test_corners_show_the_desktop_and_the_card_reaches_every_edge(self):
        _, window, _ = self.launch_stalled()
        card = self.first_card(window)
        # Points farther than the radius from their corner's centre lie outside the card.
        near_corner = [(0, 0), (3, 3), (6, 1), (1, 6), (0, 12), (12, 0)]
        for right, bottom in ((False, False), (True, False), (False, True), (True, True)):
            # The screen just outside the window, diagonally off this corner.
            beside = card.at(WIDTH if right else -1, HEIGHT if bottom else -1)
            self.assertEqual(beside, DESKTOP)
            for dx, dy in near_corner:
                x, y = (WIDTH - 1 - dx if right else dx), (HEIGHT - 1 - dy if bottom else dy)
                with self.subTest(corner=(right, bottom), point=(x, y)):
                    self.assertEqual(card.at(x, y), beside, "the desktop, not a square of page colour")
        for x, y in ((WIDTH // 2, 0), (WIDTH // 2, HEIGHT - 1), (0, HEIGHT // 2), (WIDTH - 1, HEIGHT // 2),
                     (12, 12), (WIDTH - 13, HEIGHT - 13)):
            with self.subTest(card_point=(x, y)):
                self.assertEqual(card.at(x, y), CARD)

    def test_lockup_is_centred_and_the_legal_line_is_shown(self):
        _, window, _ = self.launch_stalled()
        card = self.first_card(window)
        ink = card.inked(INNER_COLUMNS, LOCKUP_ROWS)
        self.assertTrue(ink, "the lockup is painted")
        # The mark is the ink above the first blank row; the wordmark is the ink below it.
        rows = sorted({y for _, y in ink})
        gap = next(y for y, after in zip(rows, rows[1:]) if after > y + 1)
        mark = [(x, y) for x, y in ink if y <= gap]
        wordmark = [(x, y) for x, y in ink if y > gap]
        for name, part in (("mark", mark), ("wordmark", wordmark)):
            with self.subTest(name):
                left, right = min(x for x, _ in part), max(x for x, _ in part)
                self.assertAlmostEqual((left + right + 1) / 2, WIDTH / 2, delta=2)
        # Vertically the lockup's box is centred; the mark's drawing is centred in the top of it.
        top, bottom = min(y for _, y in mark), max(y for _, y in mark)
        self.assertAlmostEqual((top + bottom + 1) / 2, MARK_CENTRE_ROW, delta=2)
        self.assertGreater(max(x for x, _ in mark) - min(x for x, _ in mark), 110, "the mark is 140 px wide")
        legal = card.inked(INNER_COLUMNS, LEGAL_ROWS)
        self.assertTrue(legal, "the legal line is painted")
        self.assertAlmostEqual((min(x for x, _ in legal) + max(x for x, _ in legal) + 1) / 2, WIDTH / 2, delta=3)


class StallLineTest(BootScreenCase):
    def test_stall_line_appears_only_after_six_seconds_and_stays(self):
        _, window, began = self.launch_stalled()
        first = self.first_card(window)
        self.still_early(began)
        self.assertFalse(first.stall_line_shown(), "no stall line before six seconds")

        shown = wait_for(lambda: (card := self.card(window)).stall_line_shown() and card,
                         STALL_DEADLINE, "the stall line to fade in")
        self.assertGreaterEqual(time.monotonic() - began, STALL_DELAY)
        settled = self.settled_card(window, max(1.0, STALL_DEADLINE - (time.monotonic() - began)))
        self.assertTrue(settled.stall_line_shown(), "the line stays once faded in")
        self.assert_same_pixels(shown, first, LOCKUP_ROWS, "the lockup does not move")
        self.assert_same_pixels(settled, first, LOCKUP_ROWS, "the lockup does not move")
        text = settled.inked(INNER_COLUMNS, STALL_ROWS)
        self.assertAlmostEqual((min(x for x, _ in text) + max(x for x, _ in text) + 1) / 2, WIDTH / 2, delta=3)


class ReducedMotionTest(BootScreenCase):
    xsettings = {"Gtk/EnableAnimations": 0}

    def test_stall_line_is_there_from_the_first_frame(self):
        _, window, began = self.launch_stalled()
        first = self.first_card(window)
        self.still_early(began)
        self.assertTrue(first.stall_line_shown(), "the stall line is shown at once")
        stall = first.region(INNER_COLUMNS, STALL_ROWS)
        holds_for(lambda: self.card(window).region(INNER_COLUMNS, STALL_ROWS) == stall, 1,
                  "the stall line, unanimated")


class NoNetworkTest(BootScreenCase):
    def test_card_looks_the_same_without_a_network(self):
        shell, window, began = self.launch_stalled(name="with-service")
        with_service = self.first_card(window)
        self.still_early(began)
        shell.stop()
        wait_for(lambda: not self.windows.find(viewable=True), LAUNCH_TIMEOUT, "the first launch's windows to go")

        _, window, began = self.launch_stalled(f"http://127.0.0.1:{closed_port()}/", name="without-network")
        without_network = self.first_card(window)
        self.still_early(began)
        self.assert_same_pixels(without_network, with_service, range(HEIGHT), "without a network and with")


def ink_bands(card):
    """The runs of rows with ink on the card, away from its corners, as (first, last, left, right)."""
    rows = {}
    for x, y in card.inked(INNER_COLUMNS, range(HEIGHT)):
        left, right = rows.get(y, (x, x))
        rows[y] = (min(left, x), max(right, x))
    bands = []
    for y in sorted(rows):
        if bands and bands[-1][1] == y - 1:
            first, _, left, right = bands[-1]
            bands[-1] = (first, y, min(left, rows[y][0]), max(right, rows[y][1]))
        else:
            bands.append((y, y, *rows[y]))
    return bands


class FirstFrameTest(BootScreenCase):
    def test_first_mapped_frame_shows_the_desktop_or_the_card_and_nothing_else(self):
        connection = xdisplay.Display(self.display.name)
        self.addCleanup(connection.close)
        connection.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        connection.sync()
        server = self.server()
        server.add("/", page(body="<p>service</p>"), gate=Gate())
        self.launch(server.url("/"))

        sizes = {}  # from CreateNotify, so no request goes to a window that may be gone

        def mapped_splash():
            while connection.pending_events():
                event = connection.next_event()
                if event.type == X.CreateNotify:
                    sizes[event.window.id] = (event.width, event.height)
                elif event.type == X.MapNotify and sizes.get(event.window.id) == SPLASH_SIZE:
                    return True
            return False

        wait_for(mapped_splash, LAUNCH_TIMEOUT, "the boot window to map")
        at_map = screenshot(self.display)  # taken as the window maps, before anything was waited for
        window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        first = Card(at_map, window)
        settled = self.first_card(window)
        # Until the stall line fades in, which may be caught half-way.
        rows = [y for y in range(HEIGHT) if y not in STALL_ROWS]
        for y in rows:
            for x in range(WIDTH):
                shown = first.at(x, y)
                if shown != DESKTOP and distance(shown, settled.at(x, y)) > SMOOTHING:
                    self.fail(f"at ({x}, {y}) the first frame shows {shown}: neither the desktop nor the card")


# Xft/DPI in 1024ths of a dot per inch, for text scales from 1 to 2 (GNOME's text scaling sets the same).
TEXT_SCALES = (1.0, 1.25, 1.5, 2.0)


class LargeTextTest(BootScreenCase):
    # Without motion, so the stall line is there to be kept clear of too.
    xsettings = {"Gtk/EnableAnimations": 0}

    def test_lockup_stall_line_and_legal_line_keep_clear_of_each_other_up_to_twice_the_text(self):
        for scale in TEXT_SCALES:
            with self.subTest(scale=scale):
                self.xsettings.set({"Gtk/EnableAnimations": 0, "Xft/DPI": round(96 * scale * 1024)})
                shell, window, _ = self.launch_stalled(name=f"scale-{scale}")
                try:
                    card = self.first_card(window)
                    bands = ink_bands(self.settled_card(window, LAUNCH_TIMEOUT))
                    # Mark, wordmark, stall line and legal line, each its own band of rows, in that order.
                    self.assertEqual(len(bands), 4,
                                     f"four separate bands of ink, got rows {[b[:2] for b in bands]}")
                    for first, last, left, right in bands:
                        self.assertAlmostEqual((left + right + 1) / 2, WIDTH / 2, delta=3,
                                               msg=f"rows {first}-{last}")
                    self.assertLess(bands[-1][1], HEIGHT - 8, "the legal line sits inside the card")
                    self.assertTrue(card.painted())
                finally:
                    # The next scale's launch must not find this one still running (a skip ends the step).
                    shell.stop()
                    wait_for(lambda: not self.windows.find(viewable=True), LAUNCH_TIMEOUT,
                             "the launch's windows to go")


class BootCardLooksUncompositedTest(BootCardLooksTest):
    composited = False


class FirstFrameUncompositedTest(FirstFrameTest):
    composited = False


class LargeTextUncompositedTest(LargeTextTest):
    composited = False


class StallLineUncompositedTest(StallLineTest):
    composited = False


class ReducedMotionUncompositedTest(ReducedMotionTest):
    composited = False


class NoNetworkUncompositedTest(NoNetworkTest):
    composited = False


# Twice the text, where the card is laid out by its own rules for small heights; its lines still fall in
# the same bands of rows.
DOUBLE_TEXT = round(96 * 2.0 * 1024)


class StallLineDoubleTextUncompositedTest(StallLineTest):
    composited = False
    xsettings = {"Gtk/EnableAnimations": 1, "Xft/DPI": DOUBLE_TEXT}


class ReducedMotionDoubleTextUncompositedTest(ReducedMotionTest):
    composited = False
    xsettings = {"Gtk/EnableAnimations": 0, "Xft/DPI": DOUBLE_TEXT}


class NoNetworkDoubleTextUncompositedTest(NoNetworkTest):
    composited = False
    xsettings = {"Gtk/EnableAnimations": 1, "Xft/DPI": DOUBLE_TEXT}


if __name__ == "__main__":
    main()
