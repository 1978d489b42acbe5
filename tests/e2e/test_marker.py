"""The page global __MARBLECK_DESKTOP__: what every document of main's main frame finds before its own
scripts run, and what frames and pages do not find (no native channel of the shell's own).

splash is not probed by script: the boot document runs none, and the packaged set holds nothing else,
so no script of a test can run there.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MARKER, PLATFORM, VERSION  # noqa: E402


def probe_page(role, then="", body=""):
    """A page whose first statement reads the marker; it reports {role, ...observations} and then
    runs `then` (JavaScript, after the report was sent; `probe` holds the observations)."""
    script = f"""const marker = window.{MARKER};
(() => {{
  const report = {REPORT_JS};
  const name = {json.dumps(MARKER)};
  const globals = Object.getOwnPropertyNames(window).filter((n) => !/^[0-9]+$/.test(n)).sort();
  const descriptor = Object.getOwnPropertyDescriptor(window, name);
  const typeError = (change) => {{ try {{ change(); return false; }} catch (e) {{ return e instanceof TypeError; }} }};
  const probe = {{
    role: {json.dumps(role)},
    href: location.href,
    type: typeof marker,
    globals,
    webkit: typeof window.webkit,
    handlers: window.webkit && window.webkit.messageHandlers
      ? Object.getOwnPropertyNames(window.webkit.messageHandlers) : null,
  }};
  if (marker !== undefined) {{
    probe.version = marker.version;
    probe.platform = marker.platform;
    probe.keys = Object.getOwnPropertyNames(marker).sort();
    probe.frozen = Object.isFrozen(marker);
    probe.descriptor = {{writable: descriptor.writable, enumerable: descriptor.enumerable,
                         configurable: descriptor.configurable}};
    probe.listed = Object.keys(window).includes(name) || (() => {{ for (const k in window) if (k === name) return true; return false; }})();
    probe.assign_global_throws = typeError(() => {{ "use strict"; window[name] = {{}}; }});
    probe.assign_version_throws = typeError(() => {{ "use strict"; marker.version = "9.9.9"; }});
    probe.add_property_throws = typeError(() => {{ "use strict"; marker.extra = 1; }});
    probe.delete_throws = typeError(() => {{ "use strict"; delete window[name]; }});
    probe.sloppy_delete = delete window[name];
    probe.unchanged = window[name] === marker && marker.version === probe.version
      && marker.platform === probe.platform && !("extra" in marker);
  }}
  report(probe).then(() => {{ {then} }});
}})();"""
    return page(script, body=body)


EXPECTED_MARKER = {
    "type": "object", "version": VERSION, "platform": PLATFORM, "keys": ["platform", "version"],
    "frozen": True, "descriptor": {"writable": False, "enumerable": False, "configurable": False},
    "listed": False, "assign_global_throws": True, "assign_version_throws": True,
    "add_property_throws": True, "delete_throws": True, "sloppy_delete": False, "unchanged": True,
}
NO_CHANNEL = {"webkit": "undefined", "handlers": None}


class MarkerTest(ShellTestCase):
    def assertMarker(self, report):
        observed = {key: report.data.get(key) for key in EXPECTED_MARKER}
        self.assertEqual(observed, EXPECTED_MARKER, f"marker as seen by {report.data['href']}")

    def test_every_main_frame_document_gets_the_frozen_marker(self):
        first = self.server()
        other = self.server("127.0.0.2")
        other.add("/landing", probe_page("other host"))
        # First load: reload. After the reload: follow a link to the other host.
        follow = f"""
            const loads = Number(sessionStorage.getItem("loads") || "0");
            sessionStorage.setItem("loads", String(loads + 1));
            if (loads === 0) {{ location.reload(); }} else {{
              const link = document.createElement("a");
              link.href = {json.dumps(other.url("/landing"))};
              document.documentElement.appendChild(link);
              link.click();
            }}"""
        first.add("/", probe_page("start", then=follow))
        self.launch(first.url("/"))

        landing = other.wait_report({"role": "other host"}, LAUNCH_TIMEOUT)
        start_reports = first.reports({"role": "start"})
        self.assertEqual(len(start_reports), 2, "the start page and its reload each report once")
        for report in start_reports + [landing]:
            self.assertMarker(report)
            self.assertEqual({k: report.data[k] for k in NO_CHANNEL}, NO_CHANNEL)

    def test_frames_get_no_marker_and_pages_no_native_channel(self):
        server = self.server()
        other = self.server("127.0.0.2")
        server.add("/plain", probe_page("same-origin frame"))
        other.add("/frame", probe_page("other-host frame"))
        server.add("/", probe_page("top", body=f'<iframe src="/plain"></iframe>'
                                                f'<iframe src="{other.url("/frame")}"></iframe>'))
        self.launch(server.url("/"))

        top = server.wait_report({"role": "top"}, LAUNCH_TIMEOUT).data
        same = server.wait_report({"role": "same-origin frame"}, EVENT_TIMEOUT).data
        foreign = other.wait_report({"role": "other-host frame"}, EVENT_TIMEOUT).data
        self.assertEqual(top["type"], "object")
        for frame in (same, foreign):
            self.assertEqual(frame["type"], "undefined", f"{frame['role']} has no marker: main frame only")
            self.assertNotIn(MARKER, frame["globals"])
        for seen in (top, same, foreign):
            self.assertEqual({k: seen[k] for k in NO_CHANNEL}, NO_CHANNEL,
                             f"{seen['role']} finds no message handler")
        # The top window has no global that a plain frame of its origin lacks, but the marker.
        self.assertEqual(sorted(set(top["globals"]) - set(same["globals"])), [MARKER])
        self.assertEqual(sorted(set(same["globals"]) - set(top["globals"])), [])


if __name__ == "__main__":
    main()
