"""A private D-Bus session bus, for the tests that need one (most run without any bus)."""

import subprocess

from .waiting import wait_for


class SessionBus:
    """dbus-daemon --session for one test; `address` is its DBUS_SESSION_BUS_ADDRESS."""

    def __init__(self, env):
        self._process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.address = wait_for(lambda: self._process.stdout.readline().decode().strip(), 10,
                                "dbus-daemon to print its address")

    def env(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.address}

    def stop(self):
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait(5)
        self._process.stdout.close()
