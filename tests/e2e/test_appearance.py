"""main's background follows the system appearance, served by xsettingsd as GTK's theme name, exactly
#111111 or #FAFAFA wherever a page paints no background of its own, behind legible default text; splash
stays as it was throughout. Every case runs with a compositing manager and without one."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from boot_reveal import wait_revealed  # noqa: E402
from harness.case import ShellTestCase, main  # noqa: E402
from harness.page_look import DARK, LIGHT, PROBE, wait_legible_on, wait_painted  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.screenshot import screenshot  # noqa: E402
from harness.server import Gate  # noqa: E402
from harness.waiting import holds_for, wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

LIGHT_THEME = {"Net/ThemeName": "Adwaita"}
DARK_THEME = {"Net/ThemeName": "Adwaita-dark"}

# Two ways for a page to paint no background: saying nothing about it, or a transparent root.
NO_BACKGROUND = "<style>body{margin:0}</style>"
TRANSPARENT_ROOT = "<style>html,body{background:transparent;margin:0}</style>"

# The start of a document, too little for the engine to lay anything out.
DOCUMENT_START = "<!doctype html><html><head><meta charset='utf-8'>"
# How long main must keep its colour before the rest comes: the engine draws the held start within a
# fraction of a second of the reveal.
HELD_FOR = 3
# Below the menu bar (at most 40 rows), every 8th pixel of each 8th row.
PAGE_TOP = 40
SAMPLE_STEP = 8


def scheme_reporter(style, when_dark=""):
    """A document head that reports prefers-color-scheme over and over, before the rest arrives (padded, as
    WebKit holds back the first kilobyte or so of a document), and runs `when_dark` once it sees dark."""
    return (f"<!doctype html><html><head><meta charset='utf-8'>{style}<script>"
            f"const report = {REPORT_JS};"
            "const dark = () => matchMedia('(prefers-color-scheme: dark)').matches;"
            "const look = () => { report({dark: dark()}); if (dark()) { " + when_dark + " } };"
            "look();"
            # A hidden page gets no change events (WebKit suspends its rendering), so it asks.
            "setInterval(look, 100);"
            "</script></head>" + "<!--" + " " * 4096 + "-->")


BODY = f"<body>{PROBE}</body></html>"


class AppearanceTest(ShellTestCase):
    compositor = True
    xsettings = LIGHT_THEME

    def corners_of(self, window, image):
        inset = 2
        points = [(window.x + inset, window.y + inset), (window.x + window.width - 1 - inset, window.y + inset),
                  (window.x + inset, window.y + window.height - 1 - inset),
                  (window.x + window.width - 1 - inset, window.y + window.height - 1 - inset)]
        return [image.pixel(x, y) for x, y in points]

    def splash_corners(self, splash, root_before):
        """What splash's corners show before any change: with a compositing manager the screen behind it;
        without one, whatever the X server shows there (it never receives main's colour either way)."""
        return self.corners_of(splash, root_before if self.compositor else screenshot(self.display))

    def test_main_follows_light_dark_light_while_running(self):
        server = self.server()
        server.add("/", scheme_reporter(TRANSPARENT_ROOT) + BODY)
        self.launch(server.url("/"))
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        look = wait_painted(self.display, main, EVENT_TIMEOUT)
        self.assertTrue(look.legible_on(LIGHT), look)
        self.xsettings.set(DARK_THEME)
        wait_legible_on(self.display, main, DARK, EVENT_TIMEOUT)
        self.xsettings.set(LIGHT_THEME)
        wait_legible_on(self.display, main, LIGHT, EVENT_TIMEOUT)

    def test_a_change_while_main_is_hidden_is_its_colour_at_the_reveal(self):
        server = self.server()
        gate = Gate()
        server.add("/", BODY, head=scheme_reporter(TRANSPARENT_ROOT), gate=gate)
        root_before = screenshot(self.display)
        self.launch(server.url("/"))
        splash = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        # The switch comes as soon as main asks for its page, not once the page has run: on a loaded machine
        # that can take so long that the boot timer reveals main first.
        server.wait_request("/", LAUNCH_TIMEOUT)
        splash_corners = self.splash_corners(splash, root_before)
        self.assertEqual(self.windows.find(viewable=True, **MAIN), [])
        self.xsettings.set(DARK_THEME)
        self.assertEqual(self.corners_of(splash, screenshot(self.display)), splash_corners,
                         "splash's corners show what they showed before the change")
        # The hidden main's page saw the change, so the shell's GTK did too.
        server.wait_report({"dark": True}, EVENT_TIMEOUT)

        gate.open()
        main = self.windows.wait_window(EVENT_TIMEOUT, viewable=True, **MAIN)
        look = wait_painted(self.display, main, EVENT_TIMEOUT)
        self.assertTrue(look.legible_on(DARK), look)

    def page_colours(self, window):
        image = screenshot(self.display)
        return {image.pixel(x, y) for y in range(window.y + PAGE_TOP, window.y + window.height, SAMPLE_STEP)
                for x in range(window.x, window.x + window.width, SAMPLE_STEP)}

    def revealed_before_its_page(self, colour, env=None):
        # Only the document's first bytes come before the boot timer reveals main, too few for the engine
        # to lay anything out: main must show the appearance's colour, not the engine's white.
        server = self.server()
        gate = Gate()
        document = scheme_reporter(TRANSPARENT_ROOT) + BODY
        cut = len(DOCUMENT_START)
        server.add("/", document[cut:], head=document[:cut], gate=gate)
        shell = self.launch(server.url("/"), env=env)
        main_window = wait_revealed(self, "timer", shell.started)
        seen = []

        def only_the_background():
            seen[:] = [self.page_colours(main_window)]
            return seen[0] == {colour}

        # Without a compositing manager a window just mapped shows what was there until it draws.
        wait_for(only_the_background, EVENT_TIMEOUT,
                 lambda: f"main to show only {colour} (seen: {sorted(seen[0])[:4] if seen else None})")
        # No event tells when the engine has drawn a document that shows nothing, so the colour must last.
        holds_for(only_the_background, HELD_FOR, f"main showing only {colour}")
        gate.open()
        look = wait_painted(self.display, main_window, EVENT_TIMEOUT)
        self.assertTrue(look.legible_on(colour), look)

    def test_revealed_before_its_page_light(self):
        self.revealed_before_its_page(LIGHT)

    def test_revealed_before_its_page_dark_by_theme_name(self):
        self.xsettings.set(DARK_THEME)
        self.revealed_before_its_page(DARK)

    def test_revealed_before_its_page_dark_by_gtk_theme_variable(self):
        self.revealed_before_its_page(DARK, env={"GTK_THEME": "Adwaita:dark"})

    def test_splash_stays_as_it_was_through_appearance_changes(self):
        server = self.server()
        server.add("/", page(body=""), gate=Gate())
        root_before = screenshot(self.display)
        self.launch(server.url("/"))
        splash = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        server.wait_request("/", EVENT_TIMEOUT)
        expected = self.splash_corners(splash, root_before)
        for theme in (DARK_THEME, LIGHT_THEME, DARK_THEME):
            self.xsettings.set(theme)
            self.assertEqual(self.corners_of(splash, screenshot(self.display)), expected, theme)


class AppearanceWithoutCompositorTest(AppearanceTest):
    compositor = False


class UnpaintedPageTest(ShellTestCase):
    """Each way of being dark at launch or before the reveal, for each way of painting no background: the
    page's first frame shows exactly #111111 behind light default text (the engine must not lay a dark
    canvas of its own over it), and a later switch to light shows exactly #FAFAFA behind dark text."""

    compositor = True
    xsettings = LIGHT_THEME

    def reveal_painted(self):
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        return main, wait_painted(self.display, main, EVENT_TIMEOUT)

    def dark_at_launch(self, style, env=None):
        server = self.server()
        server.add("/", scheme_reporter(style) + BODY)
        self.launch(server.url("/"), env=env)
        main, look = self.reveal_painted()
        self.assertTrue(look.legible_on(DARK), look)
        return main

    def turned_dark_while_hidden(self, style):
        # The first document never finishes, so main stays hidden; it tells when the shell has turned dark,
        # and then the page that main reveals begins, its document new to the dark appearance.
        server = self.server()
        server.add("/", "<body></body></html>", head=scheme_reporter("", when_dark="location.replace('/app');"),
                   gate=Gate())
        server.add("/app", scheme_reporter(style) + BODY)
        self.launch(server.url("/"))
        server.wait_request("/", LAUNCH_TIMEOUT)  # as soon as main asks: see the hidden-change case above
        self.assertEqual(self.windows.find(viewable=True, **MAIN), [])
        self.xsettings.set(DARK_THEME)
        main, look = self.reveal_painted()
        self.assertTrue(look.legible_on(DARK), look)
        return main

    def then_light(self, main):
        self.xsettings.set(LIGHT_THEME)
        wait_legible_on(self.display, main, LIGHT, EVENT_TIMEOUT)

    def test_no_background_dark_by_gtk_theme_variable(self):
        self.dark_at_launch(NO_BACKGROUND, env={"GTK_THEME": "Adwaita:dark"})

    def test_no_background_dark_by_theme_name(self):
        self.xsettings.set(DARK_THEME)
        self.then_light(self.dark_at_launch(NO_BACKGROUND))

    def test_no_background_turned_dark_while_main_loads_hidden(self):
        self.then_light(self.turned_dark_while_hidden(NO_BACKGROUND))

    def test_transparent_root_dark_by_gtk_theme_variable(self):
        self.dark_at_launch(TRANSPARENT_ROOT, env={"GTK_THEME": "Adwaita:dark"})

    def test_transparent_root_dark_by_theme_name(self):
        self.xsettings.set(DARK_THEME)
        self.then_light(self.dark_at_launch(TRANSPARENT_ROOT))

    def test_transparent_root_turned_dark_while_main_loads_hidden(self):
        self.then_light(self.turned_dark_while_hidden(TRANSPARENT_ROOT))


class UnpaintedPageWithoutCompositorTest(UnpaintedPageTest):
    compositor = False


class OwnColoursTest(ShellTestCase):
    """The shell's default text colours for dark give way to any a page sets itself."""

    def test_a_page_keeps_its_own_text_colours_in_dark(self):
        server = self.server()
        server.add("/", page(f"const report = {REPORT_JS};"
                             "addEventListener('load', () => report({text: getComputedStyle(document.body).color,"
                             " link: getComputedStyle(document.querySelector('a')).color}));",
                             body="<style>:root{color:rgb(40, 40, 200)} a{color:rgb(0, 120, 0)}</style>"
                                  "<a href='/elsewhere'>a link</a>"))
        self.launch(server.url("/"), env={"GTK_THEME": "Adwaita:dark"})
        report = server.wait_report(lambda data: "text" in data, LAUNCH_TIMEOUT)
        self.assertEqual(report.data, {"text": "rgb(40, 40, 200)", "link": "rgb(0, 120, 0)"})


if __name__ == "__main__":
    main()
