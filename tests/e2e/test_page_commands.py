"""The Linux menu's page commands on main, from the keyboard and the mouse: page zoom, find in page,
reload, back and forward, and print. The page is offered each key first, as for every menu shortcut."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.accessibility import read_tree, wait_node  # noqa: E402
from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, MAIN_SIZE, SPLASH  # noqa: E402

# Reports the page's width in CSS pixels whenever it changes, numbered in the page's order. Page zoom
# changes how many CSS pixels the same window holds.
WIDTH_SCRIPT = f"""
let last = null, n = 0;
const tell = () => {{
  if (innerWidth === last) return;
  last = innerWidth;
  ({REPORT_JS})({{n: ++n, width: innerWidth}});
}};
addEventListener('load', () => {{ tell(); setInterval(tell, 50); }});
"""

# Reports what is selected and in which paragraph, numbered in the page's order. Ctrl+F is the page's when
# TAKE_FIND is set.
FIND_SCRIPT = f"""
let n = 0;
document.addEventListener('selectionchange', () => {{
  const anchor = getSelection().anchorNode;
  const where = anchor && anchor.parentElement && anchor.parentElement.id;
  ({REPORT_JS})({{n: ++n, selection: String(getSelection()), where}});
}});
addEventListener('keydown', (event) => {{
  if (window.TAKE_FIND && event.ctrlKey && event.key === 'f') event.preventDefault();
  if (event.key === 'F2') ({REPORT_JS})({{keydown: event.key}});
}});
addEventListener('load', () => ({REPORT_JS})({{loaded: true}}));
"""
FIND_BODY = "<p id=p1>A marble, a stone.</p><p id=p2>Marble again.</p><p id=p3>The last marble here.</p>"

# "/" sends main on to "/second" once per session; every page tells where it is shown.
HISTORY_SCRIPT = f"""
addEventListener('pageshow', () => ({REPORT_JS})({{shown: location.pathname}}));
if (location.pathname === '/' && !sessionStorage.getItem('went')) {{
  sessionStorage.setItem('went', '1');
  // After the load event: a navigation during the first load would take the place of its history entry.
  addEventListener('load', () => setTimeout(() => location.assign('/second'), 0));
}}
"""


class PageCommandsTest(ShellTestCase):
    def revealed(self, routes, env=None):
        server = self.server()
        for path, body in routes.items():
            server.add(path, body)
        shell = self.launch(server.url("/"), env=env)
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        return server, shell, main

    def wait_find_focus(self, bus):
        # Keys go where the focus is: a field that shows but does not hold it yet would lose the typing.
        wait_node(self.display, bus, EVENT_TIMEOUT, "the find field to take the focus", role="text",
                  name="Search", showing=True, focused=True)

    def find(self, server, bus, main, text):
        """Once the page has loaded, opens the find bar in main with Ctrl+F and types `text` into it."""
        server.wait_report({"loaded": True}, EVENT_TIMEOUT)
        self.focus_window(main, EVENT_TIMEOUT)
        self.press_keys("ctrl+f")
        self.wait_find_focus(bus)
        self.type_text(text)

    # Page zoom

    @staticmethod
    def latest_width(server):
        reports = [r.data for r in server.reports(lambda data: "width" in data)]
        return max(reports, key=lambda data: data["n"])["width"] if reports else None

    def wait_zoom(self, server, actual_width, level):
        expected = actual_width / level
        wait_for(lambda: abs((self.latest_width(server) or 0) - expected) <= 1.5, EVENT_TIMEOUT,
                 lambda: f"a page width of {expected:.1f} at zoom {level} (now {self.latest_width(server)})")

    def test_zoom_keys_and_control_wheel_change_the_page_zoom_in_steps(self):
        server, shell, main = self.revealed({"/": page(WIDTH_SCRIPT)})
        # The web view spans main's width; at the actual size a CSS pixel is a window pixel.
        actual = MAIN_SIZE[0]
        self.wait_zoom(server, actual, 1.0)
        self.focus_window(main, EVENT_TIMEOUT)
        for keys, level in (("ctrl+plus", 1.1), ("ctrl+equal", 1.2), ("ctrl+minus", 1.1), ("ctrl+0", 1.0),
                            ("ctrl+minus ctrl+minus", 0.8), ("ctrl+0", 1.0)):
            with self.subTest(keys=keys):
                self.press_keys(*keys.split())
                self.wait_zoom(server, actual, level)

        for button, level in ((4, 1.1), (4, 1.2), (5, 1.1)):
            with self.subTest(wheel=button):
                self.click_point(main.x + 700, main.y + 450, button, modifier="ctrl")
                self.wait_zoom(server, actual, level)
        self.assertTrue(shell.running())

    # Find in page

    def test_control_f_finds_text_and_the_bar_counts_the_matches(self):
        bus = self.session_bus()
        server, shell, main = self.revealed({"/": page(FIND_SCRIPT, body=FIND_BODY)}, env=bus.env())
        self.find(server, bus, main, "marble")
        # Case-insensitive: "Marble" counts too.
        wait_node(self.display, bus, EVENT_TIMEOUT, "the bar to count 3 matches", role="label", text="3 matches")
        server.wait_report(lambda data: str(data.get("selection", "")).lower() == "marble", EVENT_TIMEOUT)

        self.type_text("s")
        wait_node(self.display, bus, EVENT_TIMEOUT, "the bar to count none", role="label", text="No matches")
        self.press_keys("BackSpace")
        wait_node(self.display, bus, EVENT_TIMEOUT, "the bar to count 3 matches again", role="label",
                  text="3 matches")
        self.assertTrue(shell.running())

    @staticmethod
    def selected_in(server):
        reports = [r.data for r in server.reports(lambda data: "where" in data)]
        latest = max(reports, key=lambda data: data["n"]) if reports else None
        return latest and str(latest["selection"]).lower() == "marble" and latest["where"]

    def test_find_next_and_previous_move_through_the_matches_and_wrap(self):
        bus = self.session_bus()
        server, shell, main = self.revealed({"/": page(FIND_SCRIPT, body=FIND_BODY)}, env=bus.env())
        self.find(server, bus, main, "marble")
        wait_for(lambda: self.selected_in(server) == "p1", EVENT_TIMEOUT, "the first match selected")
        # From the field, and (F3) through the menu's own keys.
        for key, where in (("ctrl+g", "p2"), ("F3", "p3"), ("Return", "p1"), ("ctrl+shift+g", "p3"),
                           ("shift+F3", "p2")):
            with self.subTest(key=key):
                self.press_keys(key)
                wait_for(lambda: self.selected_in(server) == where, EVENT_TIMEOUT,
                         lambda: f"the match in {where} selected (now {self.selected_in(server)})")
        # Escape closes the bar and gives the page the keys again.
        self.press_keys("Escape")
        wait_node(self.display, bus, EVENT_TIMEOUT, "the find field gone", role="text", name="Search",
                  showing=False)
        self.press_keys("F2")
        server.wait_report({"keydown": "F2"}, EVENT_TIMEOUT)
        self.assertTrue(shell.running())

    def test_a_page_that_takes_control_f_keeps_the_find_bar_closed(self):
        bus = self.session_bus()
        script = "window.TAKE_FIND = true;" + FIND_SCRIPT
        server, shell, main = self.revealed({"/": page(script, body=FIND_BODY)}, env=bus.env())
        server.wait_report({"loaded": True}, EVENT_TIMEOUT)
        self.focus_window(main, EVENT_TIMEOUT)
        # F2 closes the round: it reaches the page only once the shell is done with Ctrl+F.
        self.press_keys("ctrl+f", "F2")
        server.wait_report({"keydown": "F2"}, EVENT_TIMEOUT)
        # The tree answers once the page is in it; the find field, made at the shell's first find, is not
        # showing then, if it is there at all.
        wait_node(self.display, bus, EVENT_TIMEOUT, "the page in the tree", role="document web")
        field = [node for node in read_tree(self.display, bus) if node.role == "text" and node.name == "Search"]
        self.assertEqual([node.showing for node in field if node.showing], [])
        self.assertTrue(shell.running())

    # Reload

    def test_control_r_and_f5_reload_and_their_shift_forms_reload_from_the_server(self):
        server, shell, main = self.revealed({"/": page(body="service")})
        server.wait_request("/", EVENT_TIMEOUT)
        self.focus_window(main, EVENT_TIMEOUT)
        for count, key in enumerate(("ctrl+r", "F5", "ctrl+shift+r", "shift+F5"), start=2):
            with self.subTest(key=key):
                self.press_keys(key)
                server.wait_request("/", EVENT_TIMEOUT, count=count)
        self.assertTrue(shell.running())

    # History

    def go_items(self, bus):
        items = wait_node(self.display, bus, EVENT_TIMEOUT, "the Go menu's items", role="menu item",
                          path=lambda path: path[-1:] == ("Go",))
        return {item.name: item.sensitive for item in items}

    def wait_shown(self, server, path, times):
        wait_for(lambda: len(server.reports({"shown": path})) >= times, EVENT_TIMEOUT,
                 f"{path} shown {times} time(s)")

    def test_back_and_forward_from_keys_and_mouse_buttons_and_go_items_follow_the_history(self):
        bus = self.session_bus()
        routes = {"/": page(HISTORY_SCRIPT, body="first"), "/second": page(HISTORY_SCRIPT, body="second")}
        server, shell, main = self.revealed(routes, env=bus.env())
        self.wait_shown(server, "/second", 1)
        wait_for(lambda: self.go_items(bus) == {"Back": True, "Forward": False}, EVENT_TIMEOUT,
                 lambda: f"Back alone enabled (now {self.go_items(bus)})")
        self.focus_window(main, EVENT_TIMEOUT)

        self.press_keys("alt+Left")
        self.wait_shown(server, "/", 2)
        wait_for(lambda: self.go_items(bus) == {"Back": False, "Forward": True}, EVENT_TIMEOUT,
                 lambda: f"Forward alone enabled (now {self.go_items(bus)})")
        self.press_keys("alt+Right")
        self.wait_shown(server, "/second", 2)

        self.click_point(main.x + 700, main.y + 450, 8)
        self.wait_shown(server, "/", 3)
        self.click_point(main.x + 700, main.y + 450, 9)
        self.wait_shown(server, "/second", 3)
        self.assertTrue(shell.running())

    # Print

    def test_control_p_opens_the_print_dialog(self):
        server, shell, main = self.revealed({"/": page(body="<p>printable</p>")})
        self.focus_window(main, EVENT_TIMEOUT)
        self.press_keys("ctrl+p")
        dialog = self.windows.wait_window(EVENT_TIMEOUT, title="Print", viewable=True)
        self.windows.request_close(dialog.id)
        wait_for(lambda: not self.windows.find(title="Print", viewable=True), EVENT_TIMEOUT, "the dialog to close")
        self.assertTrue(shell.running())
        self.assertTrue(self.windows.find(viewable=True, **MAIN))


if __name__ == "__main__":
    main()
