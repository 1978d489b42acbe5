"""New-window requests of main go to the system's default handler: here a recorder registered for
http, https, mailto and tel in the launch's private XDG data and config homes."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

SCHEMES = ("http", "https", "mailto", "tel")
UNHANDLED = "marbleck-unhandled:thing"

# Blocks at fixed page positions, big enough to hit whatever the menu bar above the page takes.
BLOCK = "position:fixed;display:block;left:{left}px;top:{top}px;width:300px;height:200px;background:#ccc"
POSITIONS = {"blank": (40, 80), "plain": (380, 80), "scripted": (720, 80), "report": (40, 400)}


def block(tag_id, left, top, href=None, target=None):
    attributes = f'id="{tag_id}" style="{BLOCK.format(left=left, top=top)}"'
    if href is not None:
        attributes += f' href="{href}"'
    if target is not None:
        attributes += f' target="{target}"'
    return f"<a {attributes}>{tag_id}</a>"


def handoff_page(blank_href, plain_href, scripted_urls):
    """Three links at POSITIONS: a target=_blank link, a plain link and a block whose click handler
    window.open()s each of `scripted_urls`; the report block posts the page's location."""
    script = f"""
        const report = {REPORT_JS};
        const scripted = {scripted_urls!r};
        addEventListener("DOMContentLoaded", () => {{
            document.getElementById("scripted").addEventListener("click", (event) => {{
                event.preventDefault();
                for (const url of scripted) window.open(url, "_blank", "width=300,height=200");
            }});
            document.getElementById("report").addEventListener("click", (event) => {{
                event.preventDefault();
                report({{location: location.href}});
            }});
            report({{ready: true, hrefs: scripted.map((url) => new URL(url).href)}});
        }});
    """
    body = "".join([
        block("blank", *POSITIONS["blank"], href=blank_href, target="_blank"),
        block("plain", *POSITIONS["plain"], href=plain_href),
        block("scripted", *POSITIONS["scripted"], href="#"),
        block("report", *POSITIONS["report"], href="#"),
    ])
    return page(script, body=f"<style>html,body{{margin:0}}</style>{body}")


def recorded_urls(path):
    """The URLs a recorder handler appended to `path`, one a line; none before its first."""
    try:
        with open(path, encoding="utf-8") as lines:
            return lines.read().splitlines()
    except FileNotFoundError:
        return []


def click_block(case, main, name, modifier=None):
    """Clicks the middle of block `name` of handoff_page in the window `main`, with `modifier` held if given."""
    left, top = POSITIONS[name]
    x, y = main.x + left + 150, main.y + top + 100
    keys = ["keydown", modifier, "click", "1", "keyup", modifier] if modifier else ["click", "1"]
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), *keys],
                   env={"DISPLAY": case.display.name, "PATH": os.environ["PATH"]}, check=True, timeout=30)


class HandoffTest(ShellTestCase):
    def setUp(self):
        super().setUp()
        self.received = os.path.join(self.workdir, "received")
        recorder = os.path.join(self.workdir, "recorder")
        with open(recorder, "w", encoding="utf-8") as out:
            out.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{self.received}'\n")
        os.chmod(recorder, 0o755)
        applications = os.path.join(self.profile.data_home, "applications")
        os.makedirs(applications, exist_ok=True)
        with open(os.path.join(applications, "recorder.desktop"), "w", encoding="utf-8") as out:
            out.write("[Desktop Entry]\nType=Application\nName=Recorder\nNoDisplay=true\n"
                      f"Exec={recorder} %u\n"
                      "MimeType=" + "".join(f"x-scheme-handler/{s};" for s in SCHEMES) + "\n")
        with open(os.path.join(self.profile.config_home, "mimeapps.list"), "w", encoding="utf-8") as out:
            out.write("[Default Applications]\n")
            for scheme in SCHEMES:
                out.write(f"x-scheme-handler/{scheme}=recorder.desktop\n")

    def recorded(self):
        return recorded_urls(self.received)

    def wait_recorded(self, url):
        wait_for(lambda: url in self.recorded(), EVENT_TIMEOUT, lambda: f"{url!r} at the recorder ({self.recorded()})")

    def click(self, main, name, modifier=None):
        click_block(self, main, name, modifier)

    def start(self, blank_href, plain_href, scripted_urls, debug=None):
        server = self.server()
        server.add("/", handoff_page(blank_href, plain_href, scripted_urls))
        shell = self.launch(server.url("/"), debug=debug)
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        ready = server.wait_report({"ready": True}, EVENT_TIMEOUT)
        return server, shell, main, ready.data["hrefs"]

    def assert_main_stayed(self, server, main):
        self.click(main, "report")
        report = server.wait_report(lambda data: "location" in data, EVENT_TIMEOUT)
        self.assertEqual(report.data["location"], server.url("/"))
        self.assertEqual(len(server.requests_for("/")), 1, "main loaded its page once and went nowhere")
        self.assertEqual([w.id for w in self.windows.find(viewable=True)], [main.id], "no second window")

    def test_links_and_window_open_reach_the_handler_once_with_the_whole_url(self):
        blank = "https://user:pa%20ss@example.com:8443/a/b?q=1&r=two#frag"
        plain = "mailto:someone@example.com?subject=Hi%20there"
        scripted = "tel:+1-555-0100"
        server, shell, main, _ = self.start(blank, plain, [scripted])

        self.click(main, "blank")
        self.wait_recorded(blank)
        self.click(main, "plain", modifier="ctrl")
        self.wait_recorded(plain)
        self.click(main, "scripted")
        self.wait_recorded(scripted)

        self.assert_main_stayed(server, main)
        self.assertEqual(self.recorded(), [blank, plain, scripted])
        self.assertEqual(shell.diagnostics(), [])

    def test_a_service_url_on_start_host_goes_to_the_handler_too(self):
        server = self.server()
        service = server.url("/service/page?x=1#part")
        server.add("/", handoff_page("#", "#", [service]))
        self.launch(server.url("/"))
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        server.wait_report({"ready": True}, EVENT_TIMEOUT)
        self.click(main, "scripted")
        self.wait_recorded(service)
        self.assert_main_stayed(server, main)
        self.assertEqual(server.requests_for("/service/page"), [], "the shell itself did not load it")
        self.assertEqual(self.recorded(), [service])

    def test_shell_syntax_in_a_url_reaches_the_handler_unchanged_and_runs_nothing(self):
        ran = os.path.join(self.workdir, "ran")
        raw = (f"https://example.com/a;b/$(touch {ran}-path)?q='x'\"y\"&c=$(touch {ran}-dollar)"
               f"&d=`touch {ran}-backtick`;touch {ran}-semicolon#f'`;$(touch {ran}-fragment)")
        server, _, main, hrefs = self.start("#", "#", [raw])
        self.click(main, "scripted")
        self.wait_recorded(hrefs[0])
        self.assertEqual(self.recorded(), hrefs, "the URL's serialisation, byte for byte")
        self.assertEqual([name for name in os.listdir(self.workdir) if name.startswith("ran")], [])
        self.assert_main_stayed(server, main)

    def unhandled_scheme(self, debug):
        server, shell, main, hrefs = self.start("#", "#", [UNHANDLED], debug=debug)
        self.click(main, "scripted")
        line = f"[marbleck-desktop] could not open {UNHANDLED} externally: Operation not supported"
        shell.wait_diagnostic(line, EVENT_TIMEOUT)
        self.assert_main_stayed(server, main)
        self.assertEqual(shell.diagnostics(), [line])
        self.assertEqual(self.recorded(), [])

    def test_unhandled_scheme_gives_one_line_with_debug_off(self):
        self.unhandled_scheme(debug=None)

    def test_unhandled_scheme_gives_the_same_line_with_debug_on(self):
        self.unhandled_scheme(debug="1")


if __name__ == "__main__":
    main()
