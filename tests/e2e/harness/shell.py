"""The marbleck-desktop binary as a process: hermetic environment, captured output, exit, clean-up."""

import os
import signal
import subprocess
import time

from .waiting import wait_for

DIAGNOSTIC_PREFIX = "[marbleck-desktop] "

# The asan preset's UndefinedBehaviorSanitizer settings (CMakePresets.json): without its suppressions of
# third-party code, a false report from JavaScriptCore's own shared_ptr ends the shell under test.
SANITIZER_VARIABLES = ("UBSAN_OPTIONS",)


def shell_env(display, profile, url=None, debug=None, extra=None):
    """The whole environment of a launch; nothing else is inherited but PATH, LANG and UBSAN_OPTIONS.

    `url` and `debug` set MARBLECK_DESKTOP_URL and MARBLECK_DESKTOP_DEBUG when not None. Without a
    bus of the test's own, DBUS_SESSION_BUS_ADDRESS names a socket that does not exist: with the
    variable unset, GLib would autolaunch a session bus on the X display that outlives the test.
    `extra` adds or overrides variables (a bus address, proxy settings).
    """
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    for name in ("LANG", *SANITIZER_VARIABLES):
        if name in os.environ:
            env[name] = os.environ[name]
    env.update(display.env_for(profile) if hasattr(display, "env_for") else display.env())
    env.update(profile.env())
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(profile.runtime_dir, "no-bus")
    if url is not None:
        env["MARBLECK_DESKTOP_URL"] = url
    if debug is not None:
        env["MARBLECK_DESKTOP_DEBUG"] = debug
    env.update(extra or {})
    return env


class Shell:
    """One launch of the binary in its own process group (WebKit starts helper processes).

    stdout and stderr go to files in `log_dir` (name.stdout, name.stderr). stop() kills the group.
    `args` are command-line arguments (the shell takes none; the harness's own checks use them).
    """

    def __init__(self, binary, env, log_dir, name="shell", args=()):
        self.env = env
        self.stdout_path = os.path.join(log_dir, name + ".stdout")
        self.stderr_path = os.path.join(log_dir, name + ".stderr")
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.started = time.monotonic()
            self._process = subprocess.Popen([binary, *args], env=env, stdin=subprocess.DEVNULL,
                                             stdout=out, stderr=err, start_new_session=True)
        self.pid = self._process.pid

    def stderr_text(self):
        with open(self.stderr_path, "rb") as err:
            return err.read().decode("utf-8", "replace")

    def stderr_lines(self):
        return self.stderr_text().splitlines()

    def diagnostics(self):
        """The shell's own lines on stderr (those with its prefix), in order."""
        return [line for line in self.stderr_lines() if line.startswith(DIAGNOSTIC_PREFIX)]

    def wait_diagnostic(self, line, timeout):
        """Wait until the shell wrote exactly `line` (without its line feed) to stderr."""
        return wait_for(lambda: line in self.diagnostics(), timeout,
                        lambda: f"the line {line!r} (stderr so far: {self.diagnostics()})")

    def running(self):
        return self._process.poll() is None

    def wait_exit(self, timeout):
        """Wait for the process to end and return its status (negative: killed by that signal)."""
        try:
            return self._process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the shell was still running after {timeout:g} s") from None

    def _signal_group(self, sig):
        try:
            os.killpg(self.pid, sig)
        except ProcessLookupError:
            pass

    def stop(self):
        """End the whole process group, including WebKit's web and network processes."""
        self._signal_group(signal.SIGTERM)
        try:
            self._process.wait(3)
        except subprocess.TimeoutExpired:
            pass
        self._signal_group(signal.SIGKILL)
        self._process.wait()
