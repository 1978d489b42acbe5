"""ShellTestCase: one test's display, profile, servers and launches, all stopped when it ends."""

import os
import shutil
import sys
import tempfile
import unittest

from .bus import SessionBus
from .display import SCREEN_HEIGHT, SCREEN_WIDTH, Display
from .portal import Portal
from .profile import Profile
from .server import TestServer
from .shell import Shell, shell_env
from .windows import Windows

BINARY_VARIABLE = "MARBLECK_DESKTOP_BINARY"
SKIPPED_STATUS = 77  # ctest's SKIP_RETURN_CODE for the e2e tests


def main():
    """unittest.main for a test file, but exiting with SKIPPED_STATUS when every case that ran was
    skipped, so that ctest reports a skip rather than a pass."""
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(SKIPPED_STATUS if result.testsRun and len(result.skipped) == result.testsRun else 0)


class ShellTestCase(unittest.TestCase):
    """Base class: setUp gives self.display (a fresh Xvfb), self.windows and self.profile.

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
