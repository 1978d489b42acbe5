"""MARBLECK_DESKTOP_URL holding hostile values, one per launch.

Each case names what the shell writes (the fallback line, or nothing of its own), what main then
asks for, and how the reveal comes: by main's finished load, or by the boot timer when the load
fails. Every launch must survive: still running after the reveal, exit status 0 once main closes.

There is no network: https loads are observed at a recording proxy (GLib's proxy resolver reads
https_proxy, and an https URL reaches a proxy as "CONNECT host:443"), plain http ones at the test
server on 127.0.0.1. The proxy here reads request lines of any length, because one case's host is
longer than the stdlib server's 64 KiB line limit.
"""

import json
import os
import sys
import threading
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from boot_reveal import BEFORE_THE_TIMER, wait_revealed  # noqa: E402
from harness.case import ShellTestCase, main  # noqa: E402
from harness.listener import LoopbackListener  # noqa: E402
from harness.pages import page  # noqa: E402
from harness.shell import DIAGNOSTIC_PREFIX  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import (DEFAULT_START_AUTHORITY, DEFAULT_START_URL, EVENT_TIMEOUT, LAUNCH_TIMEOUT,  # noqa: E402
                     MAIN, MARKER)

# Linux caps one environment string ("NAME=value" and its NUL) at MAX_ARG_STRLEN, 32 pages of 4 KiB:
# execve refuses 1 MiB with E2BIG, so the long case uses the longest value the kernel accepts.
MAX_ARG_STRLEN = 32 * 4096
LONGEST_VALUE = MAX_ARG_STRLEN - len("MARBLECK_DESKTOP_URL=") - 1

# What a page reports about itself: the marker, its origin, and the native channels it can reach.
PROBE_JS = """
const probe = {
  marker: typeof %(marker)s,
  version: typeof %(marker)s === "object" ? %(marker)s.version : null,
  frozen: typeof %(marker)s === "object" ? Object.isFrozen(%(marker)s) : null,
  origin: location.origin,
  protocol: location.protocol,
  webkit: typeof window.webkit,
  handlers: window.webkit && window.webkit.messageHandlers
    ? Object.getOwnPropertyNames(window.webkit.messageHandlers) : null,
};
const send = () => { new Image().src = "REPORT?data=" + encodeURIComponent(JSON.stringify(probe)); };
"""


def probe_script(report_url, extra=""):
    """The probe, sent to report_url by an image beacon (allowed from data: and file: documents)."""
    return (PROBE_JS % {"marker": MARKER}).replace("REPORT", report_url) + extra


class ConnectRecorder:
    """A proxy on 127.0.0.1 port 0 that records each connection's request line, of any length, and
    answers 502."""

    def __init__(self):
        self.lines = []
        self._lock = threading.Lock()
        self._listener = LoopbackListener(self._accepted)
        self.url = f"http://127.0.0.1:{self._listener.port}"

    def _accepted(self, connection):
        threading.Thread(target=self._answer, args=(connection,), daemon=True).start()

    def _answer(self, connection):
        with connection:
            connection.settimeout(10)
            data = b""
            try:
                while b"\r\n" not in data:
                    chunk = connection.recv(1 << 16)
                    if not chunk:
                        break
                    data += chunk
                connection.sendall(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
            except OSError:
                pass
        with self._lock:
            self.lines.append(data.partition(b"\r\n")[0].decode("latin-1"))

    def wait_connect(self, authority, timeout):
        line = f"CONNECT {authority} HTTP/1.1"
        shown = authority if len(authority) < 80 else authority[:40] + f"...({len(authority)} characters)"
        wait_for(lambda: line in self.lines, timeout, lambda: f"CONNECT {shown} at the proxy")

    def env(self):
        # https only: the test server's plain-http loads go straight to 127.0.0.1.
        return {"https_proxy": self.url}

    def stop(self):
        self._listener.stop()


def fallback(error):
    return (f"{DIAGNOSTIC_PREFIX}MARBLECK_DESKTOP_URL is not a URL ({error}); "
            f"opening {DEFAULT_START_URL} instead")


class HostileStartUrlTest(ShellTestCase):
    def setUp(self):
        super().setUp()
        self.proxy = ConnectRecorder()
        self.addCleanup(self.proxy.stop)
        self.http = self.server()

    def launch_with(self, value, debug=None):
        return self.launch(value, debug=debug, env=self.proxy.env())

    def revealed(self, shell, by):
        """Wait for main to be revealed (by "finished" load or by the "timer"); return its window."""
        main_window = wait_revealed(self, by, shell.started)
        self.assertEqual([w.id for w in self.windows.find(viewable=True)], [main_window.id],
                         "main alone on screen (no dialog, no second window)")
        self.assertTrue(shell.running(), "the shell runs on after the reveal")
        return main_window

    def closes_cleanly(self, shell, main_window, lines):
        self.assertEqual(shell.diagnostics(), lines)
        self.windows.request_close(main_window.id)
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)

    def falls_back(self, value, error):
        """The value is refused: one fallback line, main asks for the built-in start URL (the load
        fails at the proxy, so the timer reveals)."""
        shell = self.launch_with(value)
        shell.wait_diagnostic(fallback(error), LAUNCH_TIMEOUT)
        self.proxy.wait_connect(DEFAULT_START_AUTHORITY, LAUNCH_TIMEOUT)
        self.closes_cleanly(shell, self.revealed(shell, by="timer"), [fallback(error)])

    def accepted_https(self, value, host):
        """The value is main's start URL: no line, main asks for `host` (the proxy refuses it)."""
        shell = self.launch_with(value)
        self.proxy.wait_connect(f"{host}:443", LAUNCH_TIMEOUT)
        self.closes_cleanly(shell, self.revealed(shell, by="timer"), [])

    def test_longest_host_the_kernel_accepts(self):
        with self.assertRaises(OSError, msg="execve refuses a 1 MiB environment string") as refused:
            self.launch_with("https://" + "a" * (1 << 20))
        self.assertEqual(refused.exception.errno, 7)  # E2BIG
        # Domain-to-ASCII runs without VerifyDnsLength, so no length limit applies to the host.
        host = "a" * (LONGEST_VALUE - len("https://"))
        self.accepted_https("https://" + host, host)

    def test_bytes_0x80_to_0xff_are_not_utf8_and_give_the_default_silently(self):
        shell = self.launch_with(bytes(range(0x80, 0x100)))
        self.proxy.wait_connect(DEFAULT_START_AUTHORITY, LAUNCH_TIMEOUT)
        self.closes_cleanly(shell, self.revealed(shell, by="timer"), [])

    def test_control_characters_around_and_inside_a_url(self):
        self.http.add("/page", page(body="page"))
        address = self.http.url("/page?x=1")
        split = address.replace("/page", "/pa\tge").replace("x=1", "x\n=\r1")
        shell = self.launch_with("\x01\x02\x1f \x0b" + split + " \x1f\x0c")
        self.http.wait_request("/page", LAUNCH_TIMEOUT)
        self.assertEqual(self.http.requests_for("/page")[0].path, "/page?x=1",
                         "leading and trailing C0 and spaces stripped, tab and newlines removed")
        self.closes_cleanly(shell, self.revealed(shell, by="finished"), [])

    def test_host_of_300_labels(self):
        # Without VerifyDnsLength, domain-to-ASCII checks neither label count nor name length.
        host = ".".join(["a"] * 300)
        self.accepted_https(f"https://{host}/", host)

    def test_ipv6_address_with_a_zone_identifier(self):
        # The URL Standard has no zone identifiers: "%" is not an IPv6 code point.
        self.falls_back("https://[fe80::1%25eth0]/", "invalid IPv6 address")

    def test_international_domain_that_fails_uts46(self):
        # A label that begins with ZERO WIDTH JOINER breaks CheckJoiners.
        self.falls_back("https://\u200d.example/", "invalid international domain name")

    def test_userinfo_with_at_and_colon(self):
        # The last "@" ends the userinfo and the first ":" ends the username; the rest is encoded.
        self.http.add("/userinfo", page(probe_script("/report") + "probe.href = location.href; send();"))
        value = self.http.url("/userinfo").replace("http://", "http://us@er:pa:ss@")
        shell = self.launch_with(value)
        self.http.wait_request("/userinfo", LAUNCH_TIMEOUT)
        report = self.http.wait_report(lambda data: "href" in data, EVENT_TIMEOUT)
        # WebKit takes the credentials for authentication and keeps them out of the document's URL.
        self.assertEqual(urllib.parse.urlsplit(report.data["href"]).netloc, f"127.0.0.1:{self.http.port}")
        self.closes_cleanly(shell, self.revealed(shell, by="finished"), [])

    def test_javascript_url_is_accepted_and_runs_nothing(self):
        # A javascript: URL as main's first load has no document to run in: nothing loads, no
        # dialog opens, and the boot timer reveals main.
        shell = self.launch_with("javascript:alert(1)")
        self.closes_cleanly(shell, self.revealed(shell, by="timer"), [])
        self.assertEqual(self.proxy.lines, [])

    def test_file_url_is_accepted_and_loads(self):
        shell = self.launch_with("file:///etc/passwd")
        self.closes_cleanly(shell, self.revealed(shell, by="finished"), [])

    def test_data_url_page_runs_its_script_with_the_marker_and_no_native_channel(self):
        report = self.http.url("/report")
        value = "data:text/html,<script>" + probe_script(report) + "send();</script>data page"
        self.assertNotIn("#", value)  # the fragment would not be part of the document
        shell = self.launch_with(value)
        probe = self.http.wait_report(lambda data: "marker" in data, LAUNCH_TIMEOUT).data
        self.assertEqual((probe["marker"], probe["frozen"], probe["origin"]), ("object", True, "null"))
        self.assertEqual((probe["webkit"], probe["handlers"]), ("undefined", None))
        self.closes_cleanly(shell, self.revealed(shell, by="finished"), [])

    def test_file_page_runs_its_script_but_reads_no_other_file(self):
        document = os.path.join(self.workdir, "page.html")
        read_other = ('fetch("file:///etc/passwd").then((r) => r.text()).then(() => "read", () => "refused")'
                      '.then((outcome) => { probe.other_file = outcome; send(); });')
        with open(document, "w", encoding="utf-8") as out:
            out.write(page(probe_script(self.http.url("/report"), read_other)))
        shell = self.launch_with("file://" + document)
        probe = self.http.wait_report(lambda data: "marker" in data, LAUNCH_TIMEOUT).data
        self.assertEqual((probe["marker"], probe["frozen"], probe["protocol"]), ("object", True, "file:"))
        self.assertEqual((probe["webkit"], probe["handlers"]), ("undefined", None))
        self.assertEqual(probe["other_file"], "refused")
        self.closes_cleanly(shell, self.revealed(shell, by="finished"), [])


class HostLessStartUrlDebugTest(ShellTestCase):
    """With the debug switch on, what the navigation policy makes of start URLs without a service host."""

    def test_data_url_has_no_host_so_its_navigation_is_off_origin(self):
        value = "data:text/html,<title>x</title>data page"
        shell = self.launch(value, debug="1")
        line = f"{DIAGNOSTIC_PREFIX}off-origin navigation: {value}"
        shell.wait_diagnostic(line, LAUNCH_TIMEOUT)
        main_window = self.windows.wait_window(BEFORE_THE_TIMER, viewable=True, **MAIN)
        self.assertEqual(shell.diagnostics(), [line])
        self.windows.request_close(main_window.id)
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)

    def test_file_url_has_no_origin_so_its_navigation_is_off_origin(self):
        # A file URL's origin is opaque: no file is the service, the start URL's own included.
        shell = self.launch("file:///etc/passwd", debug="1")
        line = f"{DIAGNOSTIC_PREFIX}off-origin navigation: file:///etc/passwd"
        shell.wait_diagnostic(line, LAUNCH_TIMEOUT)
        main_window = self.windows.wait_window(BEFORE_THE_TIMER, viewable=True, **MAIN)
        self.assertEqual(shell.diagnostics(), [line])
        self.windows.request_close(main_window.id)
        self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)

if __name__ == "__main__":
    main()
