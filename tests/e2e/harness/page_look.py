"""What main shows of a page that paints no colours of its own: its background and the contrast of a
line of text in the page's default colour, read from screenshots."""

from collections import Counter
from dataclasses import dataclass

from .screenshot import screenshot
from .waiting import wait_for

LIGHT = (0xFA, 0xFA, 0xFA)
DARK = (0x11, 0x11, 0x11)
# WCAG's minimum contrast for ordinary text.
LEGIBLE = 4.5

# Large text in the page's default colour, placed well below the menu bar and away from main's centre.
PROBE = ("<p style='position:absolute;left:16px;top:120px;margin:0;font:bold 48px sans-serif'>"
         "Marbleck</p>")
# Where PROBE lands, relative to main's top-left (the menu bar, above the page, is at most 40 rows).
PROBE_AREA = (0, 100, 480, 160)


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(c) for c in colour)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(one, other):
    lighter, darker = sorted((luminance(one), luminance(other)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


@dataclass(frozen=True)
class Look:
    background: tuple   # main's centre pixel
    text: tuple         # the pixel of PROBE_AREA that stands out most from the background
    contrast: float
    around_text: tuple  # PROBE_AREA's commonest pixel

    @property
    def painted(self):
        """Whether the page's text is on screen over the page's own background. Before the page's first
        frame the area is one colour; and without a compositing manager a window just mapped shows, until
        it draws, what was on the screen there (the boot card at the centre, the screen's own colour
        elsewhere), which has its contrasts too."""
        return self.text != self.background and self.around_text == self.background

    def legible_on(self, colour):
        """The background is exactly `colour`, with text that contrasts enough: lighter on dark, darker
        on light."""
        lighter_text = luminance(self.text) > luminance(self.background)
        return self.background == colour and self.contrast >= LEGIBLE and lighter_text == (colour == DARK)


def look_of(display, window):
    image = screenshot(display)
    background = image.pixel(window.x + window.width // 2, window.y + window.height // 2)
    left, top, width, height = PROBE_AREA
    area = list(image.pixels(window.x + left, window.y + top, width, height))
    text = max(set(area), key=lambda pixel: contrast(pixel, background))
    return Look(background, text, contrast(text, background), Counter(area).most_common(1)[0][0])


def wait_painted(display, window, timeout):
    """The look of main once the page's text is on screen, so that the page has drawn its first frame and
    whatever it paints (or leaves unpainted) shows."""
    return wait_for(lambda: (lambda look: look if look.painted else None)(look_of(display, window)), timeout,
                    "the page's text to be drawn in main")


def wait_legible_on(display, window, colour, timeout):
    """Wait until main shows exactly `colour` behind legible text: a change of appearance reaches the
    window's background and the page's text colour by different roads, which may land in different frames."""
    seen = []

    def observe():
        seen[:] = [look_of(display, window)]
        return seen[0].legible_on(colour)

    wait_for(observe, timeout, lambda: f"main to show legible text on exactly {colour} (seen: {seen})")
    return seen[0]
