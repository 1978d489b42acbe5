"""ShellTestCase: one test's display, profile, servers and launches, all stopped when it ends."""

import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from .bus import SessionBus
from .display import SCREEN_HEIGHT, SCREEN_WIDTH, Display
from .portal import Portal
from .profile import Profile
from .server import TestServer
from .shell import Shell, shell_env
from .waiting import wait_for
from .windows import Windows

BINARY_VARIABLE = "MARBLECK_DESKTOP_BINARY"
# "wayland" runs the test under a headless Wayland compositor instead of Xvfb (ctest's .wayland cases).
SESSION_VARIABLE = "MARBLECK_E2E_SESSION"
SKIPPED_STATUS = 77  # ctest's SKIP_RETURN_CODE for the e2e tests


def wayland():
    return os.environ.get(SESSION_VARIABLE) == "wayland"


def _expect_wayland_failures(module):
    """Mark the cases that wayland_cases lists as failing under Wayland for a fault of the shell's as
    expected failures (a case that passes then fails the run, so that the entry is removed)."""
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    from wayland_cases import wayland_failure  # noqa: E402 (the table lives beside the tests)

    stem = os.path.splitext(os.path.basename(module.__file__))[0]
    for value in list(vars(module).values()):
        if isinstance(value, type) and issubclass(value, unittest.TestCase):
            for name in dir(value):
                if name.startswith("test") and wayland_failure(stem, value.__name__, name):
                    setattr(value, name, unittest.expectedFailure(getattr(value, name)))


def main():
    """unittest.main for a test file, but exiting with SKIPPED_STATUS when every case that ran was
    skipped, so that ctest reports a skip rather than a pass."""
    if wayland():
        _expect_wayland_failures(sys.modules["__main__"])
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(SKIPPED_STATUS if result.testsRun and len(result.skipped) == result.testsRun else 0)


class ShellTestCase(unittest.TestCase):
    """Base class: setUp gives self.display (a fresh Xvfb), self.windows and self.profile.
    Under Wayland (see wayland()), self.display is a fresh headless compositor instead, self.windows
    reads its windows and self.input types and clicks on it. focus_window, press_keys, type_text and
    click_point act as a user under either.

    Class attributes a subclass may set: `screen = (width, height)` sizes the Xvfb screen;
    `window_manager = True` runs openbox (self.windows then reads the windows it manages);
    `compositor = True` runs xcompmgr; `xsettings = {...}` runs xsettingsd with those settings
    (self.xsettings then rewrites them). A subclass in the same file that only changes one of these
    (`compositor = False`) runs every case again under it. The binary's path comes from the environment
    variable MARBLECK_DESKTOP_BINARY.
    """

    screen = (SCREEN_WIDTH, SCREEN_HEIGHT)
    window_manager = False
    compositor = False
    xsettings = None

    def setUp(self):
        self.binary = os.environ.get(BINARY_VARIABLE)
        if not self.binary or not os.access(self.binary, os.X_OK):
            self.fail(f"{BINARY_VARIABLE} must name the built marbleck-desktop (got {self.binary!r})")
        self.workdir = tempfile.mkdtemp(prefix="marbleck-e2e-")
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)
        if wayland():
            self._set_up_wayland()
            return
        self.display = Display(self.workdir, self.screen)
        self.addCleanup(self.display.stop)
        if self.window_manager:
            self.display.start_window_manager()
        if self.compositor:
            self.display.start_compositor()
        if self.xsettings is not None:
            self.xsettings = self.display.start_xsettings(type(self).xsettings)
        self.windows = Windows(self.display.name, managed=self.window_manager)
        self.addCleanup(self.windows.close)
        self.profile = Profile(os.path.join(self.workdir, "profile"))

    def _set_up_wayland(self):
        if self.window_manager or self.compositor or self.xsettings is not None:
            self.fail("an X11 window manager, compositing manager or XSETTINGS has no Wayland run")
        # Imported here so that the X11 runs do not need GObject introspection.
        from .wayland import Compositor
        from .wayland_input import Input
        from .wayland_windows import WaylandWindows

        self.display = Compositor(self.workdir, self.screen)
        self.addCleanup(self.display.stop)
        self.windows = WaylandWindows(self.display)
        self.addCleanup(self.windows.close)
        self.input = Input(self.display)
        self.profile = Profile(os.path.join(self.workdir, "profile"))

    # A user's keys and clicks: xdotool (XTest) under X11, the compositor's virtual devices under Wayland.
    # Keys are named as xdotool names them ("ctrl+f", "Escape").

    def _xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env={"DISPLAY": self.display.name, "PATH": os.environ["PATH"]},
                       check=True, timeout=30, capture_output=True)

    def focus_window(self, window, timeout=20):
        """Give `window` the keyboard focus and wait until it holds it."""
        if wayland():
            self.windows.activate(window.id)
            return
        # Without a window manager, GTK only gets keys once its window holds the X focus.
        self._xdotool("windowfocus", "--sync", str(window.id))
        wait_for(lambda: self.windows.focused() == window.id, timeout, "the window to take the focus")

    def press_keys(self, *keys, window=None):
        """Press and release each key or chord in turn, into `window` (given the focus first) if given."""
        if window is not None:
            self.focus_window(window)
        if wayland():
            self.input.key(*keys)
        else:
            self._xdotool("key", *keys)

    @contextlib.contextmanager
    def holding_key(self, key):
        """Hold `key` down for the block, released however it ends."""
        if wayland():
            self.input.keydown(key)
        else:
            self._xdotool("keydown", key)
        try:
            yield
        finally:
            if wayland():
                self.input.keyup(key)
            else:
                self._xdotool("keyup", key)

    def type_text(self, text, window=None, delay_ms=None):
        """Type `text`, into `window` (given the focus first) if given; under X11 `delay_ms` between keys if
        given."""
        if window is not None:
            self.focus_window(window)
        if wayland():
            self.input.type(text)
        else:
            self._xdotool("type", *(["--delay", str(delay_ms)] if delay_ms is not None else []), text)

    def _pointer_to(self, x, y):
        """The point a move to (x, y) goes to. Under X11 a move waits for the pointer to get there, and a
        move to where it already is would wait forever: such a move (to where the last one went, or to the
        screen's middle, where a new display's pointer starts) goes a pixel aside."""
        if (x, y) == getattr(self, "_pointer", (self.screen[0] // 2, self.screen[1] // 2)):
            x += 1
        self._pointer = (x, y)
        return x, y

    def move_pointer(self, x, y):
        """Move the pointer to (x, y) on the screen (see _pointer_to) and wait until it is there."""
        x, y = self._pointer_to(x, y)
        if wayland():
            self.input.move(x, y)
        else:
            self._xdotool("mousemove", "--sync", str(x), str(y))

    def button_down(self, button=1, at=None):
        """Press `button`, until button_up, where the pointer is or, given `at`, once it has moved to that point
        (see _pointer_to; one xdotool run under X11)."""
        if wayland():
            if at is not None:
                self.input.move(*self._pointer_to(*at))
            self.input.button(button, True)
        elif at is not None:
            x, y = self._pointer_to(*at)
            self._xdotool("mousemove", "--sync", str(x), str(y), "mousedown", str(button))
        else:
            self._xdotool("mousedown", str(button))

    def button_up(self, button=1):
        if wayland():
            self.input.button(button, False)
        else:
            self._xdotool("mouseup", str(button))

    def click_point(self, x, y, button=1, modifier=None):
        """Move the pointer to (x, y) on the screen (see _pointer_to) and click `button`, with `modifier`
        ("ctrl") held if given."""
        x, y = self._pointer_to(x, y)
        if wayland():
            if modifier:
                self.input.keydown(modifier)
            self.input.click(x, y, button)
            if modifier:
                self.input.keyup(modifier)
            return
        clicks = ["keydown", modifier, "click", str(button), "keyup", modifier] if modifier else ["click", str(button)]
        self._xdotool("mousemove", "--sync", str(x), str(y), *clicks)

    def activation_token(self):
        """What the desktop's own launchers and services hand on with a user's click: under Wayland an activation
        token the compositor has just issued; under X11 None, since no window manager runs there to judge one."""
        return self.display.activation_token() if wayland() else None

    def launcher_env(self):
        """What a user's launcher (the dash, a desktop file) gives an application it starts (activation_token)."""
        token = self.activation_token()
        return {"XDG_ACTIVATION_TOKEN": token} if token else {}

    def server(self, host="127.0.0.1"):
        """A TestServer on `host`, stopped at the end of the test."""
        server = TestServer(host)
        self.addCleanup(server.stop)
        return server

    def session_bus(self):
        """A private D-Bus session bus for this test, stopped at its end; pass bus.env() to launch."""
        bus = SessionBus({"PATH": os.environ.get("PATH", "/usr/bin:/bin"), **self.profile.env()})
        self.addCleanup(bus.stop)
        return bus

    def desktop_portal(self, bus, scheme, hold=False):
        """A fake desktop portal on `bus` whose colour scheme starts at `scheme` (harness.portal's values);
        with `hold`, it answers no read until told to (Portal.answer)."""
        portal = Portal(bus.env(), scheme, self.workdir, hold=hold)
        self.addCleanup(portal.stop)
        return portal

    def launch(self, url=None, debug=None, env=None, profile=None, name="shell"):
        """Start the binary on this display (see shell_env for `url`, `debug` and `env`).

        Its process group is killed at the end of the test, and its stderr printed (ctest shows
        it when the test fails).
        """
        environment = shell_env(self.display, profile or self.profile, url=url, debug=debug, extra=env)
        shell = Shell(self.binary, environment, self.workdir, name=name)
        self.addCleanup(self._dump, shell, name)
        self.addCleanup(shell.stop)
        return shell

    @staticmethod
    def _dump(shell, name):
        sys.stdout.write(f"--- {name} stderr ---\n{shell.stderr_text()}--- end of {name} stderr ---\n")
        sys.stdout.flush()
