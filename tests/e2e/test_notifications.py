"""Web notifications: the service's pages may notify from the start, through the desktop's notification
service, and a click on one brings main back and reaches the page; every other page is denied and reaches
nothing. The notification service is the test's own, on a private session bus."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.notifications import NotificationService  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import DESKTOP_ENTRY, EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, NOTIFICATION_ICON, SPLASH, TITLE  # noqa: E402

# Reports the permission as soon as the script runs, before anything asks; notifies once loaded. A click
# on the first notification shows a second, which its page closes once it is up.
SERVICE = f"""
    const report = {REPORT_JS};
    report({{initial: Notification.permission}});
    addEventListener("load", () => {{
        const first = new Notification("Standup", {{body: "in five minutes"}});
        first.onerror = () => report({{error: "first"}});
        first.onclick = () => {{
            report({{clicked: "first"}});
            const second = new Notification("Second", {{body: "closed by its page"}});
            second.onshow = () => {{ second.close(); report({{closed: "second"}}); }};
        }};
    }});
"""


def asking(name, then=""):
    """Asks on a click (WebKit denies a request without one by itself), then tries anyway; reports what it saw
    under `name`, then runs `then`."""
    return f"""
    const report = {REPORT_JS};
    addEventListener("load", () => report({{ready: "{name}"}}));
    addEventListener("click", async () => {{
        const before = Notification.permission;
        const asked = await Notification.requestPermission();
        const tried = new Notification("From {name}", {{body: "should not show"}});
        tried.onshow = () => report({{{name}: "shown"}});
        tried.onerror = async () => {{
            await report({{{name}: {{before, asked, after: Notification.permission}}}});
            {then}
        }};
    }});
"""


FILLING = "position:fixed;left:0;top:0;width:100%;height:100%;border:0"
CLICK_BODY = '<style>html,body{margin:0;height:100%}</style>'


class NotificationsTest(ShellTestCase):
    def setUp(self):
        super().setUp()
        self.bus = self.session_bus()
        self.service = NotificationService(self.bus.env(), self.workdir)
        self.addCleanup(self.service.stop)

    def open_main(self, server, debug=None):
        shell = self.launch(server.url("/"), debug=debug, env=self.bus.env())
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(**SPLASH), EVENT_TIMEOUT, "splash to close")
        return shell, main

    def click(self, window, step):
        # A new spot for each click, as a user clicking along the page.
        self.click_point(window.x + 300 + 40 * step, window.y + 300)

    def test_a_service_page_notifies_at_once_and_a_click_on_it_presents_main_and_reaches_the_page(self):
        server = self.server()
        server.add("/", page(SERVICE))
        _, main = self.open_main(server)
        self.assertEqual(server.wait_report(lambda d: "initial" in d, LAUNCH_TIMEOUT).data, {"initial": "granted"})

        shown = self.service.wait_call("Notify", EVENT_TIMEOUT, summary="Standup")
        self.assertEqual((shown["app_name"], shown["body"], shown["app_icon"], shown["replaces_id"]),
                         (TITLE, "in five minutes", NOTIFICATION_ICON, 0))
        self.assertIn("default", shown["actions"][::2])
        self.assertEqual(shown["hints"].get("desktop-entry"), DESKTOP_ENTRY)
        self.assertEqual(server.reports(lambda d: "error" in d), [])

        decoy = self.windows.focus_other_window()
        # As the desktop's own service does when the user clicks the notification.
        self.service.invoke(shown["id"], self.activation_token())
        server.wait_report({"clicked": "first"}, EVENT_TIMEOUT)
        wait_for(lambda: self.windows.focused() == main.id, EVENT_TIMEOUT,
                 lambda: f"main to take the focus from the decoy {decoy} (focus: {self.windows.focused()})")

        second = self.service.wait_call("Notify", EVENT_TIMEOUT, summary="Second")
        server.wait_report({"closed": "second"}, EVENT_TIMEOUT)
        self.service.wait_call("CloseNotification", EVENT_TIMEOUT, id=second["id"])
        self.assertEqual(self.service.calls("CloseNotification"), [{"call": "CloseNotification", "id": second["id"]}])

    def test_pages_off_the_service_are_denied_and_reach_nothing(self):
        server = self.server()
        other = server.url("/other", host="localhost")
        frame = server.url("/frame", host="localhost")
        # The service page holds a frame from elsewhere, then goes elsewhere itself.
        server.add("/", page(f"""
            const report = {REPORT_JS};
            addEventListener("message", (event) => {{ if (event.data === "frame done") location.href = {other!r}; }});
        """, body=f'<style>html,body{{margin:0}}</style><iframe style="{FILLING}" src="{frame}"></iframe>'))
        server.add("/frame", page(asking("frame", then='parent.postMessage("frame done", "*");'), body=CLICK_BODY))
        server.add("/other", page(asking("other"), body=CLICK_BODY))
        shell, main = self.open_main(server, debug="1")

        for step, name in enumerate(("frame", "other")):
            server.wait_report({"ready": name}, LAUNCH_TIMEOUT)
            self.click(main, step)
            seen = server.wait_report(lambda d, name=name: name in d, LAUNCH_TIMEOUT).data[name]
            # Whether the page may ask again is the engine's: it denies a frame from elsewhere by itself.
            self.assertEqual((seen["before"], seen["asked"]), ("default", "denied"), name)
            self.assertNotEqual(seen["after"], "granted", name)
        # The one request that reached the shell, the page's own, has its line.
        self.assertEqual([line for line in shell.diagnostics() if "notifications" in line],
                         [f"[marbleck-desktop] denied notifications to a page in: {other}"])
        self.assertEqual(self.service.calls("Notify"), [])


if __name__ == "__main__":
    main()
