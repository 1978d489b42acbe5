"""A private headless Wayland compositor per test: GNOME Shell on a virtual monitor, on buses of its own.

GNOME Shell rather than a bare compositor because it is what Debian's desktop runs, and because it
answers a test through its own interfaces: window data and input (virtual devices) through Eval, and
screenshots through its Screenshot interface. Both answer any caller only in unsafe mode, which the
harness's extension (compositor-data/, loaded through a session mode of its own) turns on.
"""

import json
import os
import subprocess

from gi.repository import Gio, GLib

from .display import SCREEN_HEIGHT, SCREEN_WIDTH, _stop
from .screenshot import parse_ppm
from .waiting import wait_for

STARTUP_TIMEOUT = 60
CALL_TIMEOUT_MS = 30000
DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "compositor-data")
MODE = "marbleck-harness"
SOCKET = "wayland-marbleck"

# Only the test's own clients are on these buses: nothing is activated, anyone may own any name.
_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


# What GNOME Shell's own launchers (the dash, a desktop file) do to start an application: a launch context
# stamped with the present time, whose startup id the compositor then grants as an activation token.
_LAUNCH_TOKEN = """(() => {
    const context = global.create_app_launch_context(global.display.get_current_time_roundtrip(), -1);
    const app = Gio.AppInfo.create_from_commandline('marbleck-desktop', 'Marbleck',
        Gio.AppInfoCreateFlags.SUPPORTS_STARTUP_NOTIFICATION);
    return context.get_startup_notify_id(app, []);
})()"""

_WORK_AREA = """(() => {
    const area = global.workspace_manager.get_active_workspace().get_work_area_for_monitor(
        global.display.get_primary_monitor());
    return [area.x, area.y, area.width, area.height];
})()"""

# Asks the compositor for the clipboard's text; the owner's answer arrives later, under `key`.
_CLIPBOARD_READ = """(() => {
    const { St } = imports.gi;
    const reads = global.marbleckClipboardReads = global.marbleckClipboardReads || {};
    reads[%(key)s] = null;
    St.Clipboard.get_default().get_text(St.ClipboardType.CLIPBOARD, (clipboard, text) => {
        reads[%(key)s] = text || '';
    });
})()"""
CLIPBOARD_TIMEOUT = 10


class EvalError(RuntimeError):
    """A script sent to the compositor threw, or the compositor refused it."""


class Compositor:
    """gnome-shell --headless on a `size` (width, height) virtual monitor, without Xwayland.

    `name` is its socket's path, `size` the monitor's. Clients reach it through env_for(profile).
    GNOME Shell wants a system bus as well (logind), so it gets a second private bus as that.
    stop() ends it and its buses.
    """

    def __init__(self, log_dir, size=(SCREEN_WIDTH, SCREEN_HEIGHT)):
        self.log_dir = log_dir
        self.size = tuple(size)
        self._processes = []
        self._bus_connection = None
        self._clipboard_reads = 0
        root = os.path.join(log_dir, "compositor")
        runtime = os.path.join(root, "runtime")
        home = os.path.join(root, "home")
        os.makedirs(runtime, mode=0o700)
        os.makedirs(home)
        config = os.path.join(root, "bus.conf")
        with open(config, "w", encoding="utf-8") as out:
            out.write(_BUS_CONFIG.format(dir=root))
        try:
            session = self._bus(config, "session-bus.log")
            system = self._bus(config, "system-bus.log")
            env = {
                "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                "HOME": home,
                "XDG_RUNTIME_DIR": runtime,
                "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
                "XDG_DATA_DIRS": DATA_DIR + ":/usr/share",
                "GSETTINGS_BACKEND": "memory",
                "DBUS_SESSION_BUS_ADDRESS": session,
                "DBUS_SYSTEM_BUS_ADDRESS": system,
            }
            log = open(os.path.join(log_dir, "gnome-shell.log"), "wb")
            self._shell = subprocess.Popen(
                ["gnome-shell", "--headless", "--wayland", "--no-x11", f"--mode={MODE}",
                 f"--wayland-display={SOCKET}", "--virtual-monitor", f"{self.size[0]}x{self.size[1]}"],
                env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
            self._processes.append((self._shell, log))
            self.name = os.path.join(runtime, SOCKET)
            self._bus_connection = wait_for(lambda: self._connect(session), STARTUP_TIMEOUT,
                                            "the compositor's session bus")
            wait_for(lambda: self._ready() or self._shell.poll() is not None, STARTUP_TIMEOUT,
                     "gnome-shell to start with the harness's extension")
            if self._shell.poll() is not None:
                raise RuntimeError("gnome-shell exited at start (see gnome-shell.log)")
        except BaseException:
            self.stop()
            raise

    def _bus(self, config, log_name):
        log = open(os.path.join(self.log_dir, log_name), "wb")
        process = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=log)
        self._processes.append((process, log))
        return wait_for(lambda: process.stdout.readline().decode().strip(), STARTUP_TIMEOUT,
                        "dbus-daemon to print its address")

    @staticmethod
    def _connect(address):
        try:
            return Gio.DBusConnection.new_for_address_sync(
                address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        except GLib.Error:
            return None

    def _ready(self):
        try:
            return self.eval("global.marbleckHarnessReady === true && !Main.overview.visible")
        except (EvalError, GLib.Error):
            return False  # not on the bus yet, or the extension not enabled yet

    def _call(self, path, interface, method, args, reply):
        return self._bus_connection.call_sync("org.gnome.Shell", path, interface, method, args,
                                              GLib.VariantType(reply), Gio.DBusCallFlags.NONE,
                                              CALL_TIMEOUT_MS, None).unpack()

    def eval(self, script):
        """Run JavaScript in the compositor and return its value, decoded from JSON (None for undefined)."""
        ok, value = self._call("/org/gnome/Shell", "org.gnome.Shell", "Eval", GLib.Variant("(s)", (script,)),
                               "(bs)")
        if not ok:
            raise EvalError(f"the compositor refused or threw: {value or 'not in unsafe mode'}")
        return json.loads(value) if value else None

    def activation_token(self):
        """A token as GNOME's own launchers give an application they start (XDG_ACTIVATION_TOKEN): issued
        by the compositor now, so that it outranks every earlier user action. Good for one activation."""
        return self.eval(_LAUNCH_TOKEN)

    def work_area(self):
        """The primary monitor less GNOME's top bar, as the compositor places windows in it: (x, y, width,
        height). Clients are not told of it."""
        return tuple(self.eval(_WORK_AREA))

    def screenshot(self):
        """The whole screen as an Image, as the compositor paints it."""
        path = os.path.join(self.log_dir, "compositor-screenshot.png")
        ok, written = self._call("/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot", "Screenshot",
                                 GLib.Variant("(bbs)", (False, False, path)), "(bs)")
        if not ok:
            raise RuntimeError("the compositor took no screenshot")
        data = subprocess.run(["convert", written, "-depth", "8", "ppm:-"], check=True, capture_output=True,
                              timeout=30).stdout
        os.unlink(written)
        return parse_ppm(data)

    def clipboard_text(self):
        """The clipboard's text, as its owner gives it through the compositor; "" while the owner does not
        answer."""
        self._clipboard_reads += 1
        key = json.dumps(str(self._clipboard_reads))
        self.eval(_CLIPBOARD_READ % {"key": key})

        def answer():
            text = self.eval(f"global.marbleckClipboardReads[{key}]")
            return text is not None and [text]  # in a list: "" is an answer too

        try:
            return wait_for(answer, CLIPBOARD_TIMEOUT, "the clipboard's owner to answer")[0]
        except AssertionError:
            return ""

    def env(self):
        """What a client needs besides a runtime folder: see env_for."""
        return {"GDK_BACKEND": "wayland"}

    def env_for(self, profile):
        """The environment a client with `profile` needs. WebKit's sandbox exposes the display to web
        processes only as a name inside XDG_RUNTIME_DIR, so the socket is linked into the profile's."""
        link = os.path.join(profile.runtime_dir, SOCKET)
        if not os.path.lexists(link):
            os.symlink(self.name, link)
        return {**self.env(), "WAYLAND_DISPLAY": SOCKET}

    def stop(self):
        if self._bus_connection is not None:
            self._bus_connection.close_sync(None)
            self._bus_connection = None
        for process, log in reversed(self._processes):
            _stop(process)
            if process.stdout is not None:
                process.stdout.close()
            log.close()
        self._processes.clear()
