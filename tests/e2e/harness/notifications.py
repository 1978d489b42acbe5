"""A desktop notification service of the test's own on a test's session bus: org.freedesktop.Notifications,
recording each Notify and CloseNotification, and invoking a notification's default action on request, with the
activation token a desktop's own service sends first when it has one."""

import json
import os
import select
import subprocess
import sys

from .waiting import wait_for

STARTUP_TIMEOUT = 20

# Runs in its own process (GLib's main loop). Prints one JSON object a line for each call it gets;
# reads "invoke <id> [<token>]" lines from stdin and emits ActivationToken(id, token) when given a token, then
# ActionInvoked(id, "default").
_SERVICE = r'''
import json
import sys
from gi.repository import Gio, GLib

XML = """<node><interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/></method>
  <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  <signal name="ActivationToken"><arg type="u"/><arg type="s"/></signal>
</interface></node>"""
PATH = "/org/freedesktop/Notifications"
INTERFACE = "org.freedesktop.Notifications"
state = {"last": 0}
loop = GLib.MainLoop()


def emit(connection, name, signature, values):
    connection.emit_signal(None, PATH, INTERFACE, name, GLib.Variant(signature, values))
    connection.flush_sync(None)


def call(connection, sender, path, interface, method, parameters, invocation):
    if method == "Notify":
        app_name, replaces, icon, summary, body, actions, hints, timeout = parameters.unpack()
        state["last"] += 1
        print(json.dumps({"call": "Notify", "id": state["last"], "app_name": app_name, "replaces_id": replaces,
                          "app_icon": icon, "summary": summary, "body": body, "actions": actions,
                          "hints": {k: str(v) for k, v in hints.items()}}), flush=True)
        invocation.return_value(GLib.Variant("(u)", (state["last"],)))
    elif method == "CloseNotification":
        (number,) = parameters.unpack()
        print(json.dumps({"call": "CloseNotification", "id": number}), flush=True)
        invocation.return_value(None)
        emit(connection, "NotificationClosed", "(uu)", (number, 3))
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["actions", "body"],)))
    else:
        invocation.return_value(GLib.Variant("(ssss)", ("test", "test", "1", "1.2")))


def on_line(channel, condition, connection):
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    command, number, *token = line.split()
    if command == "invoke":
        if token:
            emit(connection, "ActivationToken", "(us)", (int(number), token[0]))
        emit(connection, "ActionInvoked", "(us)", (int(number), "default"))
    print(json.dumps({"done": line.strip()}), flush=True)
    return True


def on_bus(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(XML)
    connection.register_object(PATH, node.interfaces[0], call, None, None)


def on_name(connection, name):
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP,
                      on_line, connection)
    print(json.dumps({"ready": True}), flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE,
                 on_bus, on_name, lambda connection, name: loop.quit())
loop.run()
'''


class NotificationService:
    """The fake service on the bus whose environment is `bus_env` (SessionBus.env()).

    calls() lists what it was asked, as dicts; wait_call(...) waits for a matching one; invoke(id, token)
    activates a notification as a click on it would, and returns once the signals are on the bus.
    """

    def __init__(self, bus_env, log_dir):
        self._log = open(os.path.join(log_dir, "notifications.log"), "wb")
        self._pending = b""
        self._lines = []
        self._process = subprocess.Popen(
            [sys.executable, "-c", _SERVICE],
            env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), **bus_env},
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log)
        wait_for(lambda: self._read() and {"ready": True} in self._lines, STARTUP_TIMEOUT,
                 "the notification service to own its name")

    def _read(self):
        """Takes in every line printed so far (never blocks); True."""
        while select.select([self._process.stdout], [], [], 0)[0]:
            chunk = os.read(self._process.stdout.fileno(), 4096)
            if not chunk:
                raise RuntimeError("the notification service exited (see notifications.log)")
            self._pending += chunk
        *lines, self._pending = self._pending.split(b"\n")
        self._lines.extend(json.loads(line) for line in lines if line)
        return True

    def calls(self, method=None):
        self._read()
        return [line for line in self._lines if "call" in line and method in (None, line["call"])]

    def wait_call(self, method, timeout, **fields):
        def matching():
            return next((c for c in self.calls(method) if all(c.get(k) == v for k, v in fields.items())), None)
        return wait_for(matching, timeout, lambda: f"a {method} call with {fields} (calls: {self.calls()})")

    def invoke(self, number, activation_token=None):
        command = f"invoke {number}" + (f" {activation_token}" if activation_token else "")
        self._process.stdin.write(f"{command}\n".encode())
        self._process.stdin.flush()
        wait_for(lambda: self._read() and {"done": command} in self._lines, STARTUP_TIMEOUT,
                 "the notification service to invoke the action")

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
