"""What a user sees at launch: the boot window first, then the main window once the service's
first page has finished loading, or when the boot timer runs out."""

import os
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.server import Gate  # noqa: E402
from harness.waiting import holds_for, wait_for  # noqa: E402
from product import (BOOT_TIMEOUT, EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, MAIN_MIN_SIZE,  # noqa: E402
                     MAIN_SIZE, SPLASH, SPLASH_SIZE, TITLE, WM_CLASS_INSTANCE, centred)

SERVICE_PAGE = page(body="<h1>service</h1>", title="Service page title")
# Observed times of two windows are at most a poll apart from the real ones; the boot timer
# counts from after both windows exist, so a reveal it makes cannot come sooner than this.
TIMER_LOWER_BOUND = BOOT_TIMEOUT - 1


def gone(windows, window):
    """The window is off screen: destroyed or unmapped."""
    info = windows.info(window.id)
    return info is None or not info.viewable


class LaunchTest(ShellTestCase):
    def test_splash_first_then_main_when_its_page_finishes(self):
        server = self.server()
        gate = Gate()
        server.add("/", SERVICE_PAGE, gate=gate)
        self.launch(server.url("/"))

        splash = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        self.assertEqual(splash.position, centred(SPLASH_SIZE))
        self.assertFalse(splash.decorated, "splash has no title bar or frame (_MOTIF_WM_HINTS)")
        self.assertEqual(splash.depth, 32, "splash uses an RGBA visual")
        self.assertEqual((splash.min_size, splash.max_size), (SPLASH_SIZE, SPLASH_SIZE),
                         "splash cannot be resized (WM_NORMAL_HINTS min = max)")

        # main loads while nothing but splash is on screen.
        server.wait_request("/", EVENT_TIMEOUT)
        self.assertEqual([w.id for w in self.windows.find(viewable=True)], [splash.id])

        gate.open()
        main = self.windows.wait_window(EVENT_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: gone(self.windows, splash), EVENT_TIMEOUT, "splash to close")
        self.assertEqual(main.position, centred(MAIN_SIZE))
        self.assertTrue(main.decorated)
        # No window manager enforces size hints under Xvfb, so the minimum is read, not tried.
        self.assertEqual(main.min_size, MAIN_MIN_SIZE)
        self.assertTrue(main.resizable)
        self.assertEqual((main.title, splash.title), (TITLE, TITLE), "the page's title is not the window's")
        self.assertEqual(main.wm_class, splash.wm_class)
        self.assertEqual(main.wm_class[:1], (WM_CLASS_INSTANCE,))
        self.assertEqual([w.id for w in self.windows.find(viewable=True)], [main.id])

    def test_main_lays_its_page_out_at_its_own_size_while_still_hidden(self):
        # Read in the page's load event, before the shell hears of the load and reveals main.
        script = ("addEventListener('load', () => (" + REPORT_JS + ")({width: innerWidth, height: innerHeight, "
                  "visibility: document.visibilityState}));"
                  "document.addEventListener('visibilitychange', () => document.visibilityState === 'visible' && "
                  "(" + REPORT_JS + ")({shown: [innerWidth, innerHeight]}));")
        server = self.server()
        server.add("/", page(script, body="<h1>service</h1>"))
        self.launch(server.url("/"))
        laid_out = server.wait_report(lambda data: "width" in data, LAUNCH_TIMEOUT).data
        self.assertEqual(laid_out["visibility"], "hidden")
        # As wide as main, less high by the menu bar above it.
        self.assertEqual(laid_out["width"], MAIN_SIZE[0])
        self.assertTrue(MAIN_SIZE[1] / 2 < laid_out["height"] < MAIN_SIZE[1], laid_out)
        self.windows.wait_window(EVENT_TIMEOUT, viewable=True, **MAIN)
        # The viewport does not change at the reveal: the page is not laid out again.
        shown = server.wait_report(lambda data: "shown" in data, EVENT_TIMEOUT).data["shown"]
        self.assertEqual(shown, [laid_out["width"], laid_out["height"]])


class BootTimerTest(ShellTestCase):
    """A main page that never finishes loading is revealed by the boot timer, and only by it."""

    def revealed_by_timer(self, request_seen=None):
        splash = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        splash_seen = time.monotonic()
        if request_seen is not None:
            request_seen()
        only_splash = lambda: [w.id for w in self.windows.find(viewable=True)] == [splash.id]  # noqa: E731
        holds_for(only_splash, 10 - (time.monotonic() - splash_seen), "splash alone on screen for 10 s")

        main = self.windows.wait_window(BOOT_TIMEOUT + 25, viewable=True, **MAIN)
        revealed = time.monotonic()
        self.assertGreaterEqual(revealed - splash_seen, TIMER_LOWER_BOUND,
                                "main came before the boot timer could have fired")
        wait_for(lambda: gone(self.windows, splash), EVENT_TIMEOUT, "splash to close")
        self.assertEqual([w.id for w in self.windows.find(viewable=True)], [main.id])
        return revealed

    def test_response_that_never_completes(self):
        server = self.server()
        server.add("/", "</body></html>", gate=Gate(),
                   head="<!doctype html><html><head><title>held</title></head><body>loading")
        self.launch(server.url("/"))
        requested = []
        revealed = self.revealed_by_timer(lambda: requested.extend(server.wait_request("/", EVENT_TIMEOUT)))
        self.assertGreater(revealed, requested[0].time)

    def test_refused_connection(self):
        # Bound but not listening: connections are refused, and no other test can take the port.
        closed = socket.socket()
        self.addCleanup(closed.close)
        closed.bind(("127.0.0.1", 0))
        self.launch(f"http://127.0.0.1:{closed.getsockname()[1]}/")
        self.revealed_by_timer()


if __name__ == "__main__":
    main()
