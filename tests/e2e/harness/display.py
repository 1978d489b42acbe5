"""A private X display per test: Xvfb on a number it picks itself, plus optional helpers on it."""

import os
import signal
import subprocess

from Xlib import Xatom, error
from Xlib import display as xdisplay

from .waiting import wait_for

SCREEN_WIDTH = 1920
SCREEN_HEIGHT = 1080
STARTUP_TIMEOUT = 20


def _stop(process, grace=5):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Display:
    """Xvfb with a 1920x1080x24 screen (or `size`, a (width, height)), no TCP listener, on a display
    number Xvfb chooses (-displayfd).

    `name` is the DISPLAY value (":N"), `size` the screen's. stop() ends the server and every helper
    started on it.
    """

    def __init__(self, log_dir, size=(SCREEN_WIDTH, SCREEN_HEIGHT)):
        read_end, write_end = os.pipe()
        log_path = os.path.join(log_dir, "xvfb.log")
        self._log = open(log_path, "wb")
        self._helpers = []
        try:
            self._xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 f"{size[0]}x{size[1]}x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=[write_end], stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log)
        finally:
            os.close(write_end)
        with os.fdopen(read_end, "rb") as reader:
            number = reader.readline().strip()
        if not number:
            _stop(self._xvfb)
            raise RuntimeError(f"Xvfb did not report a display number (see {log_path})")
        self.name = ":" + number.decode()
        self.log_dir = log_dir
        self.size = tuple(size)

    def env(self):
        """The environment a client of this display needs."""
        return {"DISPLAY": self.name}

    def _helper(self, argv, log_name, env=None):
        log = open(os.path.join(self.log_dir, log_name), "wb")
        process = subprocess.Popen(argv, env={"PATH": os.environ.get("PATH", ""), **self.env(), **(env or {})},
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        self._helpers.append((process, log))
        return process

    def start_compositor(self):
        """Run xcompmgr, so that transparent parts of RGBA windows show what lies behind them."""
        process = self._helper(["xcompmgr"], "xcompmgr.log")
        connection = xdisplay.Display(self.name)
        try:
            owner = connection.intern_atom("_NET_WM_CM_S0")
            wait_for(lambda: connection.get_selection_owner(owner) != 0 or process.poll() is not None,
                     STARTUP_TIMEOUT, "xcompmgr to own _NET_WM_CM_S0")
        finally:
            connection.close()
        if process.poll() is not None:
            raise RuntimeError("xcompmgr exited at start (see xcompmgr.log)")
        return process

    def start_window_manager(self):
        """Run openbox with its stock configuration (read from a private HOME, so no user's settings
        apply) and return once it manages the screen: when the root's _NET_SUPPORTING_WM_CHECK names a
        window that names itself back, as the EWMH says a running manager's check window does."""
        home = os.path.join(self.log_dir, "openbox-home")
        os.makedirs(home, exist_ok=True)
        process = self._helper(["openbox", "--sm-disable"], "openbox.log",
                               env={"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config")})
        connection = xdisplay.Display(self.name)
        try:
            check = connection.intern_atom("_NET_SUPPORTING_WM_CHECK")
            root = connection.screen().root

            def managing():
                named = root.get_full_property(check, Xatom.WINDOW)
                if named is None or not len(named.value):
                    return False
                window = connection.create_resource_object("window", named.value[0])
                try:
                    back = window.get_full_property(check, Xatom.WINDOW)
                except error.XError:
                    return False  # a stale property of a manager that has gone
                return back is not None and len(back.value) and back.value[0] == named.value[0]

            wait_for(lambda: managing() or process.poll() is not None, STARTUP_TIMEOUT,
                     "openbox to set _NET_SUPPORTING_WM_CHECK")
        finally:
            connection.close()
        if process.poll() is not None:
            raise RuntimeError("openbox exited at start (see openbox.log)")
        return process

    def start_xsettings(self, settings):
        """Run xsettingsd serving `settings` (see XSettings) and return the XSettings handle."""
        return XSettings(self, settings)

    def stop(self):
        for process, log in reversed(self._helpers):
            _stop(process)
            log.close()
        self._helpers.clear()
        _stop(self._xvfb)
        self._log.close()


def _format_setting(value):
    if isinstance(value, bool) or isinstance(value, int):
        return str(int(value))
    return '"' + str(value).replace("\\", "\\\\").replace('"', '\\"') + '"'


class XSettings:
    """An xsettingsd on a Display, serving a settings file that set() rewrites and reloads (SIGHUP).

    Settings are XSETTINGS names and values, e.g. {"Net/ThemeName": "Adwaita-dark",
    "Gtk/EnableAnimations": 0}. set() returns once the X server holds the new settings.
    """

    def __init__(self, display, settings):
        self._path = os.path.join(display.log_dir, "xsettingsd.conf")
        self._display = display
        self._connection = xdisplay.Display(display.name)
        self._selection = self._connection.intern_atom("_XSETTINGS_S0")
        self._property = self._connection.intern_atom("_XSETTINGS_SETTINGS")
        self._write(settings)
        self._process = display._helper(["xsettingsd", "-c", self._path], "xsettingsd.log")
        wait_for(lambda: self._served() is not None or self._process.poll() is not None,
                 STARTUP_TIMEOUT, "xsettingsd to own _XSETTINGS_S0")
        # xsettingsd publishes its settings before it installs its SIGHUP handler, and a SIGHUP in between
        # ends it: set() may signal only once the kernel shows the signal caught.
        wait_for(lambda: self._catches_sighup() or self._process.poll() is not None,
                 STARTUP_TIMEOUT, "xsettingsd to catch SIGHUP")
        if self._process.poll() is not None:
            raise RuntimeError("xsettingsd exited at start (see xsettingsd.log)")

    def _catches_sighup(self):
        try:
            with open(f"/proc/{self._process.pid}/status", encoding="ascii") as status:
                for line in status:
                    if line.startswith("SigCgt:"):
                        return int(line.split()[1], 16) & (1 << (signal.SIGHUP - 1)) != 0
        except OSError:
            pass
        return False

    def _write(self, settings):
        self.settings = dict(settings)
        with open(self._path, "w", encoding="utf-8") as out:
            for name, value in self.settings.items():
                out.write(f"{name} {_format_setting(value)}\n")

    def _served(self):
        owner = self._connection.get_selection_owner(self._selection)
        if owner == 0:
            return None
        reply = owner.get_full_property(self._property, 0)
        return None if reply is None else bytes(reply.value)

    def set(self, settings):
        """Replace the served settings with `settings` and wait until xsettingsd publishes them."""
        before = self._served()
        self._write(settings)
        self._process.send_signal(signal.SIGHUP)
        wait_for(lambda: self._served() not in (None, before), STARTUP_TIMEOUT,
                 "xsettingsd to publish the new settings")
