"""An MARBLECK_DESKTOP_URL that does not parse: one line first on stderr, then main opens the
built-in start URL.

There is no network here, so main's request for the built-in URL is observed at a recording proxy:
GLib's proxy resolver (through libproxy) reads https_proxy, and an https URL reaches a proxy as
"CONNECT host:443".
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.proxy import ConnectProxy  # noqa: E402
from harness.shell import DIAGNOSTIC_PREFIX  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import DEFAULT_START_AUTHORITY, DEFAULT_START_URL, LAUNCH_TIMEOUT  # noqa: E402


class StartUrlFallbackTest(ShellTestCase):
    def falls_back(self, value, error):
        proxy = ConnectProxy()
        self.addCleanup(proxy.stop)
        shell = self.launch(value, env={"https_proxy": proxy.url, "http_proxy": proxy.url})
        expected = (f"{DIAGNOSTIC_PREFIX}MARBLECK_DESKTOP_URL is not a URL ({error}); "
                    f"opening {DEFAULT_START_URL} instead")
        first = wait_for(lambda: shell.stderr_text().partition("\n")[1] and shell.stderr_lines()[0],
                         LAUNCH_TIMEOUT, "a first line on stderr")
        self.assertEqual(first, expected)
        self.assertEqual(shell.diagnostics().count(expected), 1)
        proxy.wait_request("CONNECT", DEFAULT_START_AUTHORITY, LAUNCH_TIMEOUT)

    def test_empty_host(self):
        self.falls_back("https://", "empty host")

    def test_relative_url_without_a_base(self):
        self.falls_back("not a url", "relative URL without a base")


if __name__ == "__main__":
    main()
