"""The debug switch: with MARBLECK_DESKTOP_DEBUG on, one "off-origin navigation" line for each
navigation of main (frames included) that leaves the service; of the start URL's host, only its own
origin (scheme, host and port) is the service. With the switch off, no such line at all."""

import os
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.shell import DIAGNOSTIC_PREFIX  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT  # noqa: E402

OFF_ORIGIN = DIAGNOSTIC_PREFIX + "off-origin navigation: "


class NavigationDebugTest(ShellTestCase):
    def navigate(self, debug):
        """Launch on 127.0.0.1 with frames on another port of 127.0.0.1, on https://127.0.0.1 and on
        127.0.0.2, then move main to plain http on localhost; return (shell, the URLs that leave
        the service, the off-origin lines written)."""
        start = self.server()
        self.start_origin = start.url("")
        same_host = self.server()           # the start host, another port
        other_host = self.server("127.0.0.2")
        same_host.add("/frame", page(body="same host"))
        other_host.add("/frame", page(body="other host"))
        start.add("/second", page(f"({REPORT_JS})({{page: 'second'}});"))
        localhost = start.url("/second", host="localhost")
        # Every frame begins to navigate while the document is parsed, before main leaves for
        # localhost, so each one's navigation decision precedes the localhost one.
        frames = [same_host.url("/frame"), start.url("/frame", scheme="https"), other_host.url("/frame")]
        body = "".join(f'<iframe src="{url}"></iframe>' for url in frames)
        start.add("/", page(f'addEventListener("load", () => {{ location.href = "{localhost}"; }});', body=body))
        shell = self.launch(start.url("/"), debug=debug)

        start.wait_report({"page": "second"}, LAUNCH_TIMEOUT)
        same_host.wait_request("/frame", EVENT_TIMEOUT)
        other_host.wait_request("/frame", EVENT_TIMEOUT)
        self.assertEqual(start.requests_for("/second")[0].host, f"localhost:{start.port}")
        lines = [line for line in shell.diagnostics() if line.startswith(OFF_ORIGIN)]
        return shell, frames + [localhost], lines

    def test_switch_on_reports_each_navigation_off_the_service(self):
        _, leaving, lines = self.navigate("1")
        start_origin = self.start_origin
        targets = [line[len(OFF_ORIGIN):] for line in lines]
        for url in leaving:
            self.assertEqual(targets.count(url), 1, f"one line for {url} (lines: {lines})")
        for target in targets:
            host = urllib.parse.urlsplit(target).hostname
            self.assertFalse(target.startswith(start_origin + "/"), f"the start URL's origin is the service: {target}")
            # Besides the two, only navigations without a host (about:blank, say) may be reported.
            self.assertTrue(target in leaving or host is None, f"unexpected line for {target}")

    def test_a_megabyte_address_is_cut_in_its_line(self):
        # The fragment makes the address long without making the request long.
        start = self.server()
        other_host = self.server("127.0.0.2")
        other_host.add("/frame", page(body="other host"))
        fragment = "a" * (1536 * 1024)
        target = other_host.url("/frame") + "#" + fragment
        start.add("/", page(body=f'<iframe src="{target}"></iframe>'))
        shell = self.launch(start.url("/"), debug="1")

        other_host.wait_request("/frame", LAUNCH_TIMEOUT)
        cut = len(target) - 2000
        expected = OFF_ORIGIN + target[:2000] + f"\u2026 ({cut} more bytes)"
        shell.wait_diagnostic(expected, EVENT_TIMEOUT)
        self.assertLess(max(len(line) for line in shell.stderr_lines()), 2100)

    def test_switch_off_when_unset(self):
        self.assertEqual(self.navigate(None)[2], [])

    def test_switch_off_when_0(self):
        self.assertEqual(self.navigate("0")[2], [])

    def test_switch_off_when_empty(self):
        self.assertEqual(self.navigate("")[2], [])


if __name__ == "__main__":
    main()
