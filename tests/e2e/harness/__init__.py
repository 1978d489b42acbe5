"""End-to-end harness: the real marbleck-desktop binary in a real X display.

One module per responsibility:

- waiting     wait_for / holds_for: poll an observation against a deadline (no fixed sleeps).
- display     Display: a private Xvfb (-displayfd), optional compositor; XSettings: an xsettingsd
              with a rewritable settings file.
- profile     Profile: private HOME, XDG_RUNTIME_DIR and XDG data/config/cache dirs.
- bus         SessionBus: a private D-Bus session bus, only for tests that need one.
- portal      Portal: a fake desktop portal on such a bus, serving a colour scheme a test changes.
- server      TestServer: a loopback HTTP server with per-test routes, a request log and the
              /report endpoint that test pages post what they observe to.
- pages       page(): HTML documents whose scripts report back to the server.
- proxy       ConnectProxy: a recording HTTP proxy that answers every request with 502.
- listener    LoopbackListener: a bare TCP listener handing each connection to a test's handler,
              for peers that misbehave below HTTP (or refuse until told).
- clipboard   clipboard_text / hold_clipboard: the clipboard (xclip under X11, the compositor under Wayland).
- stayed      assert_main_stayed: main still on its first page, asked by a click on it.
- shell       Shell: the binary started with a hermetic environment, its output and exit.
- windows     Windows: read top-level windows (title, class, geometry, map state, depth, hints,
              focus) and act on them like a user (close request, focusing another window).
- screenshot  screenshot(): the root window as an Image of RGB pixels.
- wayland     Compositor: a private headless GNOME Shell (its own buses, a session mode that loads
              compositor-data/'s extension), Eval and screenshots over its bus.
- wayland_windows  WaylandWindows: the same calls as Windows, answered by the compositor.
- wayland_input    Input: keys, typing and clicks through the compositor's virtual devices.
- case        ShellTestCase: a unittest base class that wires the above for one test
              (self.display, self.windows, self.profile, self.server(), self.session_bus(),
              self.desktop_portal(), self.launch()), a user's input under X11 or Wayland
              (focus_window, press_keys, holding_key, type_text, click_point, move_pointer,
              button_down/up), and main(), the entry point that reports an all-skipped run to ctest.

A test typically reads:

    class T(ShellTestCase):
        def test_x(self):
            server = self.server()
            server.add("/", page(script="..."))
            shell = self.launch(server.url("/"))
            splash = self.windows.wait_window(30, viewable=True, title="Marbleck", size=(420, 300))

    if __name__ == "__main__":
        main()

Under MARBLECK_E2E_SESSION=wayland (ctest's .wayland cases; tests/e2e/wayland_cases.py says which run
so), self.display is a Compositor, self.windows a WaylandWindows and self.input an Input.

Run one case by hand with MARBLECK_DESKTOP_BINARY set:
    MARBLECK_DESKTOP_BINARY=build/src/marbleck-desktop /usr/bin/python3 tests/e2e/test_launch.py LaunchTest
"""
