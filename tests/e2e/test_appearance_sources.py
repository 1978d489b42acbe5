"""Every source of the desktop's light or dark appearance reaches main's background, the menu bar (whose
labels must stay legible on that background) and the pages: GTK_THEME's dark variant, a desktop portal's
colour scheme (also against GTK's own settings, and while the shell runs), and GTK's theme name."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import portal as scheme  # noqa: E402
from harness.case import ShellTestCase, main  # noqa: E402
from harness.page_look import DARK, LEGIBLE, LIGHT, PROBE, contrast, luminance, wait_legible_on  # noqa: E402
from harness.pages import REPORT_JS  # noqa: E402
from harness.screenshot import screenshot  # noqa: E402
from harness.server import Gate  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN  # noqa: E402

LIGHT_THEME = {"Net/ThemeName": "Adwaita"}
DARK_THEME = {"Net/ThemeName": "Adwaita-dark"}

# The strip of main where the menu bar's labels are: its top rows, from the left edge.
MENU_BAR_STRIP = (400, 24)

# The root is transparent, so main's background shows around text in the page's default colour. The page
# reports what it sees, over and over (a hidden page gets no change events).
PAGE = ("<!doctype html><html><head><meta charset='utf-8'>"
        "<style>html{background:transparent}body{margin:0}</style><script>"
        f"const report = {REPORT_JS};"
        "const look = () => report({dark: matchMedia('(prefers-color-scheme: dark)').matches,"
        "  text: getComputedStyle(document.body).color});"
        "addEventListener('DOMContentLoaded', () => { look(); setInterval(look, 200); });"
        f"</script></head><body>{PROBE}</body></html>")


def text_is_light(css_colour):
    channels = [int(c) for c in css_colour[css_colour.index("(") + 1:css_colour.index(")")].split(",")[:3]]
    return luminance(channels) > 0.5


class AppearanceSourcesTest(ShellTestCase):
    compositor = True
    xsettings = LIGHT_THEME

    def start(self, env=None):
        server = self.server()
        server.add("/", PAGE)
        self.launch(server.url("/"), env=env)
        window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        return server, window

    def menu_bar(self, window):
        """(background, contrast of its most distinct pixel against it) in the menu bar's strip."""
        width, height = MENU_BAR_STRIP
        pixels = list(screenshot(self.display).pixels(window.x, window.y, width, height))
        background = max(set(pixels), key=pixels.count)
        return background, max(contrast(pixel, background) for pixel in pixels)

    def assert_drawn(self, server, window, colour):
        dark = colour == DARK
        # The page's word first, from a report sent after this call: main may be on screen before its
        # document has come (the boot timer shows it anyway), or before a change has reached the page, and
        # until then its pixels tell nothing. Any report at all from before would pass too soon.
        earlier = len(server.reports())
        fresh = wait_for(lambda: [r for r in server.reports()[earlier:] if r.data["dark"] == dark], LAUNCH_TIMEOUT,
                         lambda: f"the page to report dark={dark} (reports: {server.reports()[earlier:][-3:]})")
        self.assertEqual(text_is_light(fresh[0].data["text"]), dark, fresh[0].data)
        # Not the first frame that shows the colour: until the page has drawn, main shows only the window's
        # background, and what the page's first frame does to it is what counts.
        wait_legible_on(self.display, window, colour, EVENT_TIMEOUT)
        # Waited for as a whole: the bar's background and its labels' colour change in the same frame, but a
        # screenshot may still catch the frame before.
        seen = []

        def legible_bar():
            seen[:] = [self.menu_bar(window)]
            background, ratio = seen[0]
            return background == colour and ratio >= LEGIBLE

        wait_for(legible_bar, EVENT_TIMEOUT,
                 lambda: f"legible menu labels on {colour} (background, contrast seen: {seen})")

    def test_light_by_default(self):
        server, window = self.start()
        self.assert_drawn(server, window, LIGHT)

    def test_gtk_theme_dark_variant(self):
        server, window = self.start(env={"GTK_THEME": "Adwaita:dark"})
        self.assert_drawn(server, window, DARK)

    def test_theme_name_ending_in_dark_even_when_gtk_has_no_such_theme(self):
        self.xsettings.set(DARK_THEME)
        server, window = self.start()
        self.assert_drawn(server, window, DARK)
        self.xsettings.set(LIGHT_THEME)
        self.assert_drawn(server, window, LIGHT)

    def test_portal_dark_then_light_then_dark_while_running(self):
        bus = self.session_bus()
        portal = self.desktop_portal(bus, scheme.DARK)
        server, window = self.start(env=bus.env())
        self.assert_drawn(server, window, DARK)
        portal.set(scheme.LIGHT)
        self.assert_drawn(server, window, LIGHT)
        portal.set(scheme.DARK)
        self.assert_drawn(server, window, DARK)

    def test_portal_dark_over_a_light_gtk_theme_variable(self):
        # GTK then ignores its settings, so the dark variant has to be laid over the theme.
        bus = self.session_bus()
        self.desktop_portal(bus, scheme.DARK)
        server, window = self.start(env={**bus.env(), "GTK_THEME": "Adwaita"})
        self.assert_drawn(server, window, DARK)

    def test_portal_without_preference_leaves_gtk_settings_in_charge(self):
        bus = self.session_bus()
        portal = self.desktop_portal(bus, scheme.DARK)
        server, window = self.start(env=bus.env())
        self.assert_drawn(server, window, DARK)
        portal.set(scheme.NO_PREFERENCE)
        self.assert_drawn(server, window, LIGHT)
        self.xsettings.set(DARK_THEME)
        self.assert_drawn(server, window, DARK)

    def test_portal_answering_dark_after_the_page_is_drawn_light(self):
        bus = self.session_bus()
        portal = self.desktop_portal(bus, scheme.DARK, hold=True)
        server, window = self.start(env=bus.env())
        portal.wait_asked(LAUNCH_TIMEOUT)
        self.assert_drawn(server, window, LIGHT)
        portal.answer()
        self.assert_drawn(server, window, DARK)

    def test_portal_answering_dark_while_main_loads_hidden(self):
        bus = self.session_bus()
        portal = self.desktop_portal(bus, scheme.DARK, hold=True)
        server = self.server()
        gate = Gate()
        cut = PAGE.index("<body>")
        server.add("/", PAGE[cut:], head=PAGE[:cut], gate=gate)
        self.launch(server.url("/"), env=bus.env())
        portal.wait_asked(LAUNCH_TIMEOUT)
        server.wait_request("/", LAUNCH_TIMEOUT)
        portal.answer()
        gate.open()
        window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        self.assert_drawn(server, window, DARK)


class AppearanceSourcesWithoutCompositorTest(AppearanceSourcesTest):
    compositor = False


if __name__ == "__main__":
    main()
