"""A private X display per test: Xvfb on a number it picks itself, plus optional helpers on it."""

import os
import signal
import subprocess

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
    """Xvfb with a 1920x1080x24 screen, no TCP listener, on a display number Xvfb chooses (-displayfd).

    `name` is the DISPLAY value (":N"). stop() ends the server and every helper started on it.
    """

    def __init__(self, log_dir):
        read_end, write_end = os.pipe()
        log_path = os.path.join(log_dir, "xvfb.log")
        self._log = open(log_path, "wb")
        self._helpers = []
        try:
            self._xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp", "-noreset"],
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

    def env(self):
        """The environment a client of this display needs."""
        return {"DISPLAY": self.name}

    def _helper(self, argv, log_name):
        log = open(os.path.join(self.log_dir, log_name), "wb")
        process = subprocess.Popen(argv, env={"PATH": os.environ.get("PATH", ""), **self.env()},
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
        """Run openbox. Top-level windows then sit inside its frames, so Windows.find no longer sees
        them by title: tests under it read what they need from the page's reports."""
        process = self._helper(["openbox", "--sm-disable"], "openbox.log")
        connection = xdisplay.Display(self.name)
        try:
            check = connection.intern_atom("_NET_SUPPORTING_WM_CHECK")
            root = connection.screen().root
            wait_for(lambda: root.get_full_property(check, 0) is not None or process.poll() is not None,
                     STARTUP_TIMEOUT, "openbox to announce itself on the root window")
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
        if self._process.poll() is not None:
            raise RuntimeError("xsettingsd exited at start (see xsettingsd.log)")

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
