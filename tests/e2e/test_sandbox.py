"""Web pages run in WebKit's bubblewrap sandbox: their own mount namespace, with no view of the user's files.
A machine that cannot run the sandbox gets one line, and the pages run all the same."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import reporting_page  # noqa: E402
from harness.processes import identity, name_of, parent_of, web_processes  # noqa: E402
from harness.shell import DIAGNOSTIC_PREFIX, Shell, shell_env  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT  # noqa: E402

UNSANDBOXED = DIAGNOSTIC_PREFIX + "web pages run without a sandbox: "
BWRAP = "/usr/bin/bwrap"
DBUS_PROXY = "/usr/bin/xdg-dbus-proxy"

# A bubblewrap that runs but cannot make namespaces, as on a kernel that forbids them.
REFUSING_BWRAP = "#!/bin/sh\necho 'bwrap: No permissions to creating new namespace' >&2\nexit 1\n"


def mount_namespace(pid):
    try:
        return os.readlink(f"/proc/{pid}/ns/mnt")
    except OSError:
        return None


def launch_chain(pid, shell_pid):
    """The program names from the shell's child down to `pid`."""
    chain = []
    while pid not in (None, shell_pid, 0, 1):
        chain.insert(0, name_of(pid))
        pid = parent_of(pid)
    return chain


class SandboxTest(ShellTestCase):
    def serve_page(self):
        server = self.server()
        server.add("/", reporting_page('{loaded: true}'))
        return server

    def test_the_web_process_has_its_own_mounts_and_cannot_see_home(self):
        secret = os.path.join(self.profile.home, "secret.txt")
        with open(secret, "w", encoding="utf-8") as file:
            file.write("private\n")
        server = self.serve_page()
        shell = self.launch(server.url("/"))
        server.wait_report({"loaded": True}, LAUNCH_TIMEOUT)

        processes = wait_for(lambda: web_processes(shell.pid), EVENT_TIMEOUT, "a web process")
        seen = 0
        for pid in processes:
            started = identity(pid)
            namespace, chain = mount_namespace(pid), launch_chain(pid, shell.pid)
            sees_secret = os.path.exists(f"/proc/{pid}/root{secret}")
            # A process that ended meanwhile, or whose pid went to another, says nothing of the sandbox.
            if started is None or identity(pid) != started:
                continue
            seen += 1
            self.assertIn("bwrap", chain, f"web process {pid} is not started by bubblewrap: {chain}")
            self.assertNotEqual(namespace, mount_namespace(shell.pid), f"web process {pid}: {chain}")
            self.assertFalse(sees_secret, f"web process {pid} sees {secret}")
        self.assertGreater(seen, 0, f"no web process lasted to be looked at: {processes}")
        self.assertTrue(os.path.exists(f"/proc/{shell.pid}/root{secret}"), "the shell itself sees the file")
        self.assertFalse([line for line in shell.diagnostics() if line.startswith(UNSANDBOXED)])

    def launch_with_mounted(self, url, binds):
        """A launch in a mount namespace of its own in which each (source, target) of `binds` is bind-mounted."""
        mounts = " && ".join(f"mount --bind '{source}' '{target}'" for source, target in binds)
        env = shell_env(self.display, self.profile, url=url)
        shell = Shell("/usr/bin/unshare", env, self.workdir,
                      args=["--mount", "--propagation", "private", "/bin/sh", "-c", mounts + ' && exec "$0"',
                            self.binary])
        self.addCleanup(self._dump, shell, "shell")
        self.addCleanup(shell.stop)
        return shell

    def test_a_machine_that_cannot_sandbox_gets_one_line_and_the_page_still_loads(self):
        refusing = os.path.join(self.workdir, "refusing-bwrap")
        with open(refusing, "w", encoding="utf-8") as file:
            file.write(REFUSING_BWRAP)
        os.chmod(refusing, 0o755)
        cases = [
            ("no runnable bwrap", [("/dev/null", BWRAP)], "Permission denied"),
            ("bwrap refuses", [(refusing, BWRAP)], "No permissions to creating new namespace"),
            ("no xdg-dbus-proxy", [("/dev/null", DBUS_PROXY)], DBUS_PROXY + " is missing"),
        ]
        for name, binds, reason in cases:
            with self.subTest(name):
                server = self.serve_page()
                shell = self.launch_with_mounted(server.url("/"), binds)
                server.wait_report({"loaded": True}, LAUNCH_TIMEOUT)
                lines = [line for line in shell.diagnostics() if line.startswith(UNSANDBOXED)]
                self.assertEqual(len(lines), 1, shell.diagnostics())
                self.assertIn(reason, lines[0])
                processes = wait_for(lambda: web_processes(shell.pid), EVENT_TIMEOUT, "a web process")
                self.assertEqual({mount_namespace(pid) for pid in processes}, {mount_namespace(shell.pid)})
                self.assertTrue(shell.running())
                shell.stop()


if __name__ == "__main__":
    main()
