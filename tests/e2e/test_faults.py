"""Faults around the shell: a standard error that refuses every write while debug mode writes a line
per navigation, and a service that answers slowly, resets, fails with 500 or redirects in a loop.

Each time the shell carries on as specified: the reveal comes (by the finished load, or by the boot
timer when the load fails), the process keeps running, and it exits with status 0 once main closes.
"""

import os
import socket
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from boot_reveal import wait_revealed  # noqa: E402
from harness.case import ShellTestCase, main  # noqa: E402
from harness.listener import LoopbackListener  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.shell import shell_env  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT  # noqa: E402

NAVIGATIONS = 40


def navigating_page(other_origin):
    """Moves an iframe to another host NAVIGATIONS times (one off-origin line each in debug mode),
    then reports done."""
    return page(f"""
        const report = {REPORT_JS};
        addEventListener("load", () => {{
            const frame = document.getElementById("f");
            let left = {NAVIGATIONS};
            frame.addEventListener("load", () => {{
                if (left-- > 0) frame.src = "{other_origin}/frame?n=" + left;
                else report({{done: true}});
            }});
            frame.src = "{other_origin}/frame?n=start";
        }});
    """, body='<iframe id="f"></iframe>')


class ResettingServer:
    """Accepts on 127.0.0.1 port 0 and resets every connection (SO_LINGER 0) once the request arrived."""

    def __init__(self):
        self.connections = 0
        self._listener = LoopbackListener(self._reset)
        self.url = f"http://127.0.0.1:{self._listener.port}/"

    def _reset(self, connection):
        connection.settimeout(5)
        try:
            connection.recv(65536)
        except OSError:
            pass
        connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
        connection.close()
        self.connections += 1

    def stop(self):
        self._listener.stop()


class FaultsTest(ShellTestCase):
    def launch_with_stderr(self, url, stderr, close_stderr=False):
        """The binary with the harness's environment and debug mode on, but stderr as given."""
        env = shell_env(self.display, self.profile, url=url, debug="1")
        process = subprocess.Popen([self.binary], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=stderr, start_new_session=True,
                                   preexec_fn=(lambda: os.close(2)) if close_stderr else None)
        self.addCleanup(self._kill_group, process)
        return process

    @staticmethod
    def _kill_group(process):
        if process.poll() is None:
            try:
                os.killpg(process.pid, 9)
            except ProcessLookupError:
                pass
        process.wait()

    def carries_on_without_its_lines(self, stderr=None, close_stderr=False):
        service = self.server()
        other = self.server("127.0.0.2")
        other.add("/frame", page(body="other host"))
        service.add("/", navigating_page(other.url("").rstrip("/")))
        process = self.launch_with_stderr(service.url("/"), stderr, close_stderr)
        main_window = wait_revealed(self, by="finished")
        service.wait_report({"done": True}, LAUNCH_TIMEOUT)
        self.assertGreaterEqual(len(other.requests_for("/frame")), NAVIGATIONS)
        self.assertIsNone(process.poll(), "the shell runs on")
        self.windows.request_close(main_window.id)
        self.assertEqual(process.wait(EVENT_TIMEOUT), 0)

    def test_standard_error_closed(self):
        self.carries_on_without_its_lines(close_stderr=True)

    def test_standard_error_on_a_full_device(self):
        with open("/dev/full", "wb") as full:
            self.carries_on_without_its_lines(stderr=full)

    def test_standard_error_a_pipe_without_reader(self):
        reader, writer = os.pipe()
        os.close(reader)
        try:
            self.carries_on_without_its_lines(stderr=writer)
        finally:
            os.close(writer)

    def service_fault(self, url, by):
        shell = self.launch(url)
        main_window = wait_revealed(self, by, shell.started)
        self.assertTrue(shell.running())
        self.assertEqual(shell.diagnostics(), [])
        self.windows.request_close(main_window.id)
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)
        return shell

    def test_slow_service_reveals_when_its_page_finishes(self):
        server = self.server()
        server.add("/", page(body="slow"), delay=3)
        self.service_fault(server.url("/"), by="finished")

    def test_500_page_finishes_loading_and_reveals_at_once(self):
        server = self.server()
        server.add("/", page(body="internal error"), status=500)
        self.service_fault(server.url("/"), by="finished")

    def test_reset_connection_is_a_failed_load_revealed_by_the_timer(self):
        resetting = ResettingServer()
        self.addCleanup(resetting.stop)
        self.service_fault(resetting.url, by="timer")
        self.assertGreater(resetting.connections, 0)

    def test_redirect_loop_is_a_failed_load_revealed_by_the_timer(self):
        server = self.server()
        server.add("/loop", "", status=302, headers=(("Location", "/loop"),))
        self.service_fault(server.url("/loop"), by="timer")
        self.assertGreater(len(server.requests_for("/loop")), 2, "the loop was followed")


if __name__ == "__main__":
    main()
