"""Drops onto main, from another application over XDND: a dropped file or link never navigates main, while
the page's own drop zones still get their drops.

WebKitGTK 2.50 gives a page's drop event no files (dataTransfer.files is empty, its types name the URI list);
a file input under the drop receives the file itself.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.drop import DropSource  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.stayed import assert_main_stayed  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

BLOCK = "position:fixed;display:block;left:{left}px;top:{top}px;width:300px;height:200px;background:#ccc"
# Big blocks, so that their middles are inside them whatever the menu bar above the page takes.
POSITIONS = {"zone": (40, 80), "input": (380, 80), "nothing": (720, 80), "report": (40, 400)}


def drop_page():
    """A drop zone that takes drops and reports them, a file input, a block that handles nothing, and the report
    block, which posts the page's location when clicked."""
    style = {name: BLOCK.format(left=left, top=top) for name, (left, top) in POSITIONS.items()}
    script = f"""
        const report = {REPORT_JS};
        addEventListener("DOMContentLoaded", () => {{
            const zone = document.getElementById("zone");
            zone.addEventListener("dragover", (event) => event.preventDefault());
            zone.addEventListener("drop", (event) => {{
                event.preventDefault();
                report({{zone: [...event.dataTransfer.types]}});
            }});
            document.getElementById("input").addEventListener("change", (event) => {{
                report({{input: [...event.target.files].map((file) => file.name)}});
            }});
            document.getElementById("report").addEventListener("click", (event) => {{
                event.preventDefault();
                report({{location: location.href}});
            }});
            report({{ready: true}});
        }});
    """
    body = (f'<div id="zone" style="{style["zone"]}">zone</div>'
            f'<input id="input" type="file" style="{style["input"]}">'
            f'<div id="nothing" style="{style["nothing"]}">nothing</div>'
            f'<a id="report" style="{style["report"]}" href="#">report</a>')
    return page(script, body=f"<style>html,body{{margin:0}}</style>{body}")


class DropTest(ShellTestCase):
    def setUp(self):
        super().setUp()
        self.source = DropSource(self.display.name)
        self.addCleanup(self.source.close)
        self.dropped = os.path.join(self.workdir, "dropped file.txt")
        with open(self.dropped, "w", encoding="utf-8") as out:
            out.write("what the user dropped\n")
        self.dropped_uri = "file://" + self.dropped.replace(" ", "%20")

    def start(self):
        server = self.server()
        server.add("/", drop_page())
        shell = self.launch(server.url("/"))
        window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        # The page's listeners are in place once it reports.
        server.wait_report({"ready": True}, EVENT_TIMEOUT)
        return server, shell, window

    def drop_on(self, window, name, uris):
        left, top = POSITIONS[name]
        requested = self.source.drop(window.id, window.x + left + 150, window.y + top + 100, uris, EVENT_TIMEOUT)
        self.assertIn("text/uri-list", requested, "the target read the dropped data")

    def assert_main_stayed(self, server, window):
        left, top = POSITIONS["report"]
        assert_main_stayed(self, server, (window.x + left + 150, window.y + top + 100), EVENT_TIMEOUT)

    def test_a_dropped_file_and_a_dropped_link_leave_main_on_its_page(self):
        server, shell, window = self.start()
        link = server.url("/elsewhere")
        server.add("/elsewhere", page(title="elsewhere"))
        self.drop_on(window, "nothing", [self.dropped_uri])
        self.drop_on(window, "nothing", [link])
        # A drop the page takes afterwards: by its report, WebKit has dealt with the drops before it.
        self.drop_on(window, "zone", [self.dropped_uri])
        server.wait_report(lambda data: "zone" in data, EVENT_TIMEOUT)
        self.assert_main_stayed(server, window)
        self.assertEqual(server.requests_for("/elsewhere"), [])
        self.assertEqual(shell.diagnostics(), [])

    def test_the_pages_drop_zones_get_the_dropped_file(self):
        server, shell, window = self.start()
        self.drop_on(window, "input", [self.dropped_uri])
        report = server.wait_report(lambda data: "input" in data, EVENT_TIMEOUT)
        self.assertEqual(report.data["input"], [os.path.basename(self.dropped)])
        self.drop_on(window, "zone", [self.dropped_uri])
        report = server.wait_report(lambda data: "zone" in data, EVENT_TIMEOUT)
        self.assertIn("text/uri-list", report.data["zone"])
        self.assert_main_stayed(server, window)


if __name__ == "__main__":
    main()
