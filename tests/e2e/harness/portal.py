"""A fake desktop portal on a test's session bus: org.freedesktop.portal.Settings with only the
org.freedesktop.appearance color-scheme key, which a test sets while the shell runs."""

import os
import select
import subprocess
import sys

from .waiting import wait_for

STARTUP_TIMEOUT = 20

# Runs in its own process (GLib's main loop): reads one colour-scheme value a line from stdin, emits
# SettingChanged for it, and answers each line with "set <value>" once the signal is sent. Started with
# "hold", it keeps its answers to reads (saying "asked" for each) until the line "answer" comes, as a slow
# portal on a busy desktop would.
_SERVICE = r'''
import sys
from gi.repository import Gio, GLib

XML = """<node><interface name="org.freedesktop.portal.Settings">
  <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
  <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
  <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  <property name="version" type="u" access="read"/>
</interface></node>"""
PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"
state = {"scheme": int(sys.argv[1]), "held": [] if sys.argv[2:] == ["hold"] else None}
loop = GLib.MainLoop()


def call(connection, sender, path, interface, method, parameters, invocation):
    namespace, key = parameters.unpack()
    if (namespace, key) != ("org.freedesktop.appearance", "color-scheme"):
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such key")
        return
    if state["held"] is not None:
        state["held"].append((method, invocation))
        print("asked", flush=True)
        return
    answer(method, invocation)


def answer(method, invocation):
    value = GLib.Variant("u", state["scheme"])
    if method == "Read":
        value = GLib.Variant("v", value)
    invocation.return_value(GLib.Variant("(v)", (value,)))


def get_property(connection, sender, path, interface, name):
    return GLib.Variant("u", 2)


def on_line(channel, condition, connection):
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    if line.strip() == "answer":
        held, state["held"] = state["held"] or [], None
        for method, invocation in held:
            answer(method, invocation)
        connection.flush_sync(None)
        print("answered", flush=True)
        return True
    state["scheme"] = int(line)
    connection.emit_signal(None, PATH, INTERFACE, "SettingChanged",
                           GLib.Variant("(ssv)", ("org.freedesktop.appearance", "color-scheme",
                                                  GLib.Variant("u", state["scheme"]))))
    connection.flush_sync(None)
    print("set", state["scheme"], flush=True)
    return True


def on_bus(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(XML)
    connection.register_object(PATH, node.interfaces[0], call, get_property, None)


def on_name(connection, name):
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP,
                      on_line, connection)
    print("ready", flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                 on_bus, on_name, lambda connection, name: loop.quit())
loop.run()
'''

NO_PREFERENCE = 0
DARK = 1
LIGHT = 2


class Portal:
    """The fake portal on the bus whose environment is `bus_env` (SessionBus.env()), starting at `scheme`.

    set(scheme) changes the value and returns once the SettingChanged signal is on the bus. With `hold`,
    reads go unanswered until answer(); wait_asked() returns once the first read has come.
    """

    def __init__(self, bus_env, scheme, log_dir, hold=False):
        self._log = open(os.path.join(log_dir, "portal.log"), "wb")
        self._pending = b""
        self._process = subprocess.Popen(
            [sys.executable, "-c", _SERVICE, str(scheme), *(["hold"] if hold else [])],
            env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), **bus_env},
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log)
        self._expect("ready")

    def _next_line(self):
        """The next line the service printed, or None when there is none yet (never blocks)."""
        while b"\n" not in self._pending:
            if not select.select([self._process.stdout], [], [], 0)[0]:
                return None
            chunk = os.read(self._process.stdout.fileno(), 4096)
            if not chunk:
                raise RuntimeError("the fake portal exited (see portal.log)")
            self._pending += chunk
        line, self._pending = self._pending.split(b"\n", 1)
        return line.decode()

    def _expect(self, line):
        got = wait_for(self._next_line, STARTUP_TIMEOUT, f"the fake portal to say {line!r}")
        if got != line:
            raise RuntimeError(f"the fake portal said {got!r}, not {line!r} (see portal.log)")

    def _send(self, line):
        self._process.stdin.write(f"{line}\n".encode())
        self._process.stdin.flush()

    def set(self, scheme):
        self._send(scheme)
        self._expect(f"set {scheme}")

    def wait_asked(self, timeout):
        got = wait_for(self._next_line, timeout, "the shell to read the fake portal's colour scheme")
        if got != "asked":
            raise RuntimeError(f"the fake portal said {got!r}, not 'asked' (see portal.log)")

    def answer(self):
        """Answers the reads held so far, and every later one at once."""
        self._send("answer")
        while (line := wait_for(self._next_line, STARTUP_TIMEOUT, "the fake portal to answer")) == "asked":
            pass
        if line != "answered":
            raise RuntimeError(f"the fake portal said {line!r}, not 'answered' (see portal.log)")

    def stop(self):
        if self._process.poll() is None:
            self._process.stdin.close()
            try:
                self._process.wait(5)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        self._process.stdout.close()
        self._log.close()
