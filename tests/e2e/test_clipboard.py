"""Reading the clipboard: a service page's navigator.clipboard.readText() after a click gets what is on the
clipboard; a page off the service, or a frame from elsewhere inside the service page, is refused."""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.clipboard import hold_clipboard  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

CLIPBOARD_TEXT = "copied elsewhere 42"
FILLING = "position:fixed;left:0;top:0;width:100%;height:100%;border:0"
CLICK_BODY = "<style>html,body{margin:0;height:100%}</style>"


def reading(name, then=""):
    """Reads the clipboard on a click, reports what came back under `name`, then runs `then`."""
    return page(f"""
        const report = {REPORT_JS};
        addEventListener("load", () => report({{ready: "{name}"}}));
        addEventListener("click", async () => {{
            let seen;
            try {{
                seen = {{text: await navigator.clipboard.readText()}};
            }} catch (error) {{
                seen = {{error: error.name}};
            }}
            await report({{{name}: seen}});
            {then}
        }}, {{once: true}});
    """, body=CLICK_BODY)


@unittest.skipUnless(shutil.which("xclip"), "needs xclip (script/bootstrap installs it)")
class ClipboardTest(ShellTestCase):
    def put_on_clipboard(self, text):
        holder = hold_clipboard(self.display, text, EVENT_TIMEOUT)
        self.addCleanup(lambda: (holder.kill(), holder.wait()))

    def click(self, window, step):
        # A new spot for each click, as a user clicking along the page.
        self.click_point(window.x + 300 + 40 * step, window.y + 300)

    def test_a_service_page_reads_after_a_click_and_pages_elsewhere_are_refused(self):
        server = self.server()
        other = server.url("/other", host="localhost")
        frame = server.url("/frame", host="localhost")
        server.add("/", reading("service", then=f"location.href = {server.url('/framed')!r};"))
        # The service page again, holding a frame from elsewhere over all of it.
        server.add("/framed", page(f"""
            const report = {REPORT_JS};
            addEventListener("message", (event) => {{ if (event.data === "next") location.href = {other!r}; }});
        """, body=f'{CLICK_BODY}<iframe style="{FILLING}" src="{frame}"></iframe>'))
        server.add("/frame", reading("frame", then='parent.postMessage("next", "*");'))
        server.add("/other", reading("other"))
        self.put_on_clipboard(CLIPBOARD_TEXT)
        self.launch(server.url("/"))
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(**SPLASH), EVENT_TIMEOUT, "splash to close")

        cases = [("service", {"text": CLIPBOARD_TEXT}),
                 ("frame", {"error": "NotAllowedError"}),
                 ("other", {"error": "NotAllowedError"})]
        for step, (name, expected) in enumerate(cases):
            server.wait_report({"ready": name}, LAUNCH_TIMEOUT)
            self.click(main, step)
            seen = server.wait_report(lambda d, name=name: name in d, EVENT_TIMEOUT).data[name]
            self.assertEqual(seen, expected, name)

    def test_a_frame_from_elsewhere_cannot_read_on_the_service_page_s_click(self):
        # The shell judges a read by the document that got the input; this holds only because the engine
        # gives that input's gesture to no frame from elsewhere inside it.
        server = self.server()
        frame = server.url("/frame", host="localhost")
        # The frame keeps trying while the user clicks the service page beside it.
        server.add("/frame", page(f"""
            const report = {REPORT_JS};
            let tries = 0;
            setInterval(async () => {{
                try {{
                    report({{borrowed: await navigator.clipboard.readText()}});
                }} catch (error) {{
                    report({{frame_try: ++tries}});
                }}
            }}, 50);
        """))
        server.add("/", reading("service").replace(
            "</body>", f'<iframe style="position:fixed;left:0;top:0;width:200px;height:150px;border:0" src="{frame}">'
                       "</iframe></body>"))
        self.put_on_clipboard(CLIPBOARD_TEXT)
        self.launch(server.url("/"))
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(**SPLASH), EVENT_TIMEOUT, "splash to close")
        server.wait_report({"ready": "service"}, LAUNCH_TIMEOUT)
        server.wait_report({"frame_try": 1}, LAUNCH_TIMEOUT)

        self.click(main, 0)
        seen = server.wait_report(lambda d: "service" in d, EVENT_TIMEOUT).data["service"]
        self.assertEqual(seen, {"text": CLIPBOARD_TEXT}, "the click was the service page's")
        # The frame has tried again and again while the click was fresh.
        tries = max(r.data["frame_try"] for r in server.reports(lambda d: "frame_try" in d))
        server.wait_report({"frame_try": tries + 20}, EVENT_TIMEOUT)
        self.assertEqual(server.reports(lambda d: "borrowed" in d), [])


if __name__ == "__main__":
    main()
