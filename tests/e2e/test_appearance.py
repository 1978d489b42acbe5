"""main's background follows the system appearance, served by xsettingsd as GTK's theme name;
splash stays transparent throughout."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.screenshot import screenshot  # noqa: E402
from harness.server import Gate  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

LIGHT = (0xFA, 0xFA, 0xFA)
DARK = (0x11, 0x11, 0x11)
LIGHT_THEME = {"Net/ThemeName": "Adwaita"}
DARK_THEME = {"Net/ThemeName": "Adwaita-dark"}

# The page paints nothing, so what shows is the web view's background, the colour the shell sets.
UNPAINTED = "<style>html,body{background:transparent;margin:0}</style>"
# Reports prefers-color-scheme over and over, from the page's head, before the rest arrives (padded, as
# WebKit holds back the first kilobyte or so of a document).
SCHEME_REPORTER = (f"<!doctype html><html><head>{UNPAINTED}<script>"
                   f"const report = {REPORT_JS};"
                   "const dark = matchMedia('(prefers-color-scheme: dark)');"
                   "report({dark: dark.matches});"
                   # A hidden page gets no change events (WebKit suspends its rendering), so it asks.
                   "setInterval(() => report({dark: matchMedia('(prefers-color-scheme: dark)').matches}), 100);"
                   "</script></head>" + "<!--" + " " * 4096 + "-->")


class AppearanceTest(ShellTestCase):
    compositor = True
    xsettings = LIGHT_THEME

    def centre_of(self, window):
        return screenshot(self.display).pixel(window.x + window.width // 2, window.y + window.height // 2)

    def wait_colour(self, window, colour, what):
        wait_for(lambda: self.centre_of(window) == colour, EVENT_TIMEOUT, what)

    def corners_of(self, window, image):
        inset = 2
        points = [(window.x + inset, window.y + inset), (window.x + window.width - 1 - inset, window.y + inset),
                  (window.x + inset, window.y + window.height - 1 - inset),
                  (window.x + window.width - 1 - inset, window.y + window.height - 1 - inset)]
        return [image.pixel(x, y) for x, y in points]

    def test_main_follows_light_dark_light_while_running(self):
        server = self.server()
        server.add("/", page(body="").replace("<head>", f"<head>{UNPAINTED}"))
        self.launch(server.url("/"))
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        self.wait_colour(main, LIGHT, "main to show #FAFAFA")
        self.xsettings.set(DARK_THEME)
        self.wait_colour(main, DARK, "main to turn #111111")
        self.xsettings.set(LIGHT_THEME)
        self.wait_colour(main, LIGHT, "main to turn back to #FAFAFA")

    def test_a_change_while_main_is_hidden_is_its_colour_at_the_reveal(self):
        server = self.server()
        gate = Gate()
        server.add("/", "<body></body></html>", head=SCHEME_REPORTER, gate=gate)
        root_before = screenshot(self.display)
        self.launch(server.url("/"))
        splash = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        server.wait_report({"dark": False}, EVENT_TIMEOUT)
        splash_corners = self.corners_of(splash, root_before)

        self.xsettings.set(DARK_THEME)
        # The hidden main's page saw the change, so the shell's GTK did too.
        server.wait_report({"dark": True}, EVENT_TIMEOUT)
        self.assertEqual(self.corners_of(splash, screenshot(self.display)), splash_corners,
                         "splash's corners still show the root window behind it")
        self.assertEqual(self.windows.find(viewable=True, **MAIN), [])

        gate.open()
        main = self.windows.wait_window(EVENT_TIMEOUT, viewable=True, **MAIN)
        first = wait_for(lambda: (lambda colour: colour if colour in (LIGHT, DARK) else None)(self.centre_of(main)),
                         EVENT_TIMEOUT, "main's first painted background")
        self.assertEqual(first, DARK)

    def test_splash_stays_transparent_through_appearance_changes(self):
        server = self.server()
        server.add("/", page(body=""), gate=Gate())
        root_before = screenshot(self.display)
        self.launch(server.url("/"))
        splash = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        server.wait_request("/", EVENT_TIMEOUT)
        expected = self.corners_of(splash, root_before)
        for theme in (DARK_THEME, LIGHT_THEME, DARK_THEME):
            self.xsettings.set(theme)
            self.assertEqual(self.corners_of(splash, screenshot(self.display)), expected, theme)


if __name__ == "__main__":
    main()
