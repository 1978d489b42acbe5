"""New-window requests of main, and its navigations to addresses that WebKit cannot show, go to the system's
default handler (here a recorder registered for http, https, mailto and tel in the launch's private XDG data and
config homes): only web, mail and telephone addresses, and one per click."""

import html
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

SCHEMES = ("http", "https", "mailto", "tel")
UNHANDLED = "marbleck-unhandled:thing"
# Addresses a page may ask to open that must never leave the app.
REFUSED = ["file:///etc/passwd", "file:///etc/", "smb://fileserver/share", "ssh://user@example.com/",
           "javascript:alert(document.cookie)", "data:text/html,<b>hi</b>", "app://localhost/index.html", UNHANDLED]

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


def handoff_page(blank_href, plain_href, scripted_urls, one_per_click=False):
    """Three links at POSITIONS: a target=_blank link, a plain link and a block whose click handler
    window.open()s each of `scripted_urls` (or, with `one_per_click`, the next of them on each click) and then
    reports how many it opened; the report block posts the page's location."""
    script = f"""
        const report = {REPORT_JS};
        const scripted = {scripted_urls!r};
        let next = 0;
        addEventListener("DOMContentLoaded", () => {{
            document.getElementById("scripted").addEventListener("click", (event) => {{
                event.preventDefault();
                const urls = {"[scripted[next++]]" if one_per_click else "scripted"};
                for (const url of urls) window.open(url, "_blank", "width=300,height=200");
                report({{opened: urls.length}});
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


def click_block(case, main, name, modifier=None, nudge=0):
    """Clicks the middle of block `name` of handoff_page in the window `main`, with `modifier` held if given,
    `nudge` pixels to the right: `mousemove --sync` waits for the pointer to move, so clicking one block twice in
    a row needs two points."""
    left, top = POSITIONS[name]
    case.click_point(main.x + left + 150 + nudge, main.y + top + 100, modifier=modifier)


class RecorderTestCase(ShellTestCase):
    """A launch's private default handler for http, https, mailto and tel: a recorder of the URLs it gets."""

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


class HandoffTest(RecorderTestCase):

    def click(self, main, name, modifier=None, nudge=0):
        click_block(self, main, name, modifier, nudge)

    def start(self, blank_href, plain_href, scripted_urls, debug=None, one_per_click=False):
        server = self.server()
        server.add("/", handoff_page(blank_href, plain_href, scripted_urls, one_per_click))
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

    def refused_schemes(self, debug):
        # One click each: a click hands off at most one address, refused or not.
        server, shell, main, hrefs = self.start("#", "#", REFUSED, debug=debug, one_per_click=True)
        lines = [f"[marbleck-desktop] refused to open {href} externally: not a web, mail or telephone address"
                 for href in hrefs]
        for n, line in enumerate(lines):
            self.click(main, "scripted", nudge=n % 2)
            shell.wait_diagnostic(line, EVENT_TIMEOUT)
        self.assert_main_stayed(server, main)
        self.assertEqual(shell.diagnostics(), lines)
        self.assertEqual(self.recorded(), [])

    def test_addresses_that_are_not_web_mail_or_telephone_reach_no_handler_and_get_a_line(self):
        self.refused_schemes(debug=None)

    def test_refused_addresses_get_the_same_lines_with_debug_on(self):
        self.refused_schemes(debug="1")

    def test_one_click_hands_off_one_of_fifty_window_opens_and_the_next_click_hands_off_again(self):
        loop = [f"https://example.com/popup/{n}" for n in range(50)]
        after = "https://example.com/after"
        server, shell, main, _ = self.start(after, "#", loop)
        self.click(main, "scripted")
        # window.open returns once the shell has answered, so by this report all fifty requests were: the next
        # click cannot be charged with one of them.
        server.wait_report({"opened": 50}, EVENT_TIMEOUT)
        self.wait_recorded(loop[0])
        self.assert_main_stayed(server, main)
        self.click(main, "blank")
        self.wait_recorded(after)
        self.assertEqual(self.recorded(), [loop[0], after])
        self.assertEqual(shell.diagnostics(), [])


# Every way a page of main can navigate itself, each on a block at NAVIGATION_POSITIONS.
NAVIGATION_POSITIONS = {"link": (40, 80), "assign": (380, 80), "form": (720, 80), "report": (40, 400)}


def navigation_page(url):
    """A plain link to `url`, a block whose click sets location to it, a form that submits to it (one field,
    body=hello, by GET) and the report block of handoff_page."""
    style = {name: BLOCK.format(left=left, top=top) for name, (left, top) in NAVIGATION_POSITIONS.items()}
    script = f"""
        const report = {REPORT_JS};
        addEventListener("DOMContentLoaded", () => {{
            document.getElementById("assign").addEventListener("click", () => {{ location = {url!r}; }});
            document.getElementById("report").addEventListener("click", (event) => {{
                event.preventDefault();
                report({{location: location.href}});
            }});
            report({{ready: true}});
        }});
    """
    body = (f'<a id="link" style="{style["link"]}" href="{html.escape(url)}">link</a>'
            f'<div id="assign" style="{style["assign"]}">assign</div>'
            f'<form action="{html.escape(url)}" method="get"><input type="hidden" name="body" value="hello">'
            f'<button id="form" style="{style["form"]}">form</button></form>'
            f'<a id="report" style="{style["report"]}" href="#">report</a>')
    return page(script, body=f"<style>html,body{{margin:0}}</style>{body}")


class NavigationHandoffTest(RecorderTestCase):
    """Navigations of main to addresses that WebKit cannot show: handed off like new-window requests, and main
    keeps its page rather than WebKit's error page."""

    def start_navigation(self, url):
        server = self.server()
        server.add("/", navigation_page(url))
        shell = self.launch(server.url("/"))
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        server.wait_report({"ready": True}, EVENT_TIMEOUT)
        return server, shell, main

    def click_at(self, main, name, nudge=0):
        left, top = NAVIGATION_POSITIONS[name]
        self.click_point(main.x + left + 150 + nudge, main.y + top + 100)

    def assert_main_stayed(self, server, main):
        # Waits for the report of this click, not one of an earlier call.
        located = lambda: server.reports(lambda data: "location" in data)  # noqa: E731
        before = len(located())
        self.click_at(main, "report")
        report = wait_for(lambda: located()[before:], EVENT_TIMEOUT, "the location report")[0]
        self.assertEqual(report.data["location"], server.url("/"))
        self.assertEqual(len(server.requests_for("/")), 1, "main loaded its page once and went nowhere")

    def test_mail_link_location_and_form_reach_the_handler_and_main_keeps_its_page(self):
        mail = "mailto:someone@example.com?subject=Hi%20there"
        server, shell, main = self.start_navigation(mail)
        expected = []
        for way, url in (("link", mail), ("assign", mail), ("form", "mailto:someone@example.com?body=hello")):
            self.click_at(main, way)
            # The link and the assignment hand off the same address: wait for this click's own hand-off before
            # the next click, which would otherwise share the action it spends.
            expected.append(url)
            wait_for(lambda: self.recorded() == expected, EVENT_TIMEOUT,
                     lambda: f"{expected} at the recorder ({self.recorded()})")
            self.assert_main_stayed(server, main)
        self.assertEqual(self.recorded(), expected)
        self.assertEqual(shell.diagnostics(), [])

    def test_a_telephone_link_reaches_the_handler(self):
        server, shell, main = self.start_navigation("tel:+1-555-0100")
        self.click_at(main, "link")
        self.wait_recorded("tel:+1-555-0100")
        self.assert_main_stayed(server, main)
        self.assertEqual(self.recorded(), ["tel:+1-555-0100"])

    def test_a_link_to_another_programs_scheme_is_refused_and_main_keeps_its_page(self):
        for n, url in enumerate(("ssh://user@example.com/", UNHANDLED)):
            with self.subTest(url=url):
                server, shell, main = self.start_navigation(url)
                self.click_at(main, "link", nudge=n)
                line = f"[marbleck-desktop] refused to open {url} externally: not a web, mail or telephone address"
                shell.wait_diagnostic(line, EVENT_TIMEOUT)
                self.assert_main_stayed(server, main)
                self.assertEqual(shell.diagnostics(), [line])
                self.assertEqual(self.recorded(), [])
                shell.stop()


if __name__ == "__main__":
    main()
