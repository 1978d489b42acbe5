"""Checks the harness on its own, with a small X client standing in for the shell: the display (its size,
its window manager), window reading, the close request, focus, screenshots, the server's routes and
reports, the proxy; and with a small GTK client, the same under the Wayland compositor, with its input."""

import json
import os
import sys
import shutil
import subprocess
import tempfile
import textwrap
import threading
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.bus import SessionBus  # noqa: E402
from harness.display import Display  # noqa: E402
from harness.profile import Profile  # noqa: E402
from harness.proxy import ConnectProxy  # noqa: E402
from harness.screenshot import screenshot  # noqa: E402
from harness.server import Gate, TestServer  # noqa: E402
from harness.shell import Shell, shell_env  # noqa: E402
from harness.waiting import Timeout, wait_for  # noqa: E402
from harness.windows import Windows  # noqa: E402

# A stand-in client: one undecorated, fixed-size 420x300 window at (750, 390) painted red, which
# exits with status 0 on WM_DELETE_WINDOW.
STAND_IN = textwrap.dedent("""
    import sys
    from Xlib import X, Xutil, display
    d = display.Display()
    screen = d.screen()
    red = screen.default_colormap.alloc_color(65535, 0, 0).pixel
    w = screen.root.create_window(750, 390, 420, 300, 0, X.CopyFromParent, background_pixel=red,
                                  event_mask=X.StructureNotifyMask)
    w.set_wm_name("Stand-in")
    w.set_wm_class("stand-in", "Stand-in")
    w.set_wm_normal_hints(flags=Xutil.PMinSize | Xutil.PMaxSize, min_width=420, min_height=300,
                          max_width=420, max_height=300)
    motif = d.intern_atom("_MOTIF_WM_HINTS")
    w.change_property(motif, motif, 32, [2, 0, 0, 0, 0])
    protocols, delete = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("WM_DELETE_WINDOW")
    w.set_wm_protocols([delete])
    w.map()
    while True:
        e = d.next_event()
        if e.type == X.ClientMessage and e.client_type == protocols and e.data[1][0] == delete:
            sys.exit(0)
""")

# The same under Wayland, in GTK: an undecorated, fixed-size red window and a decorated green one
# (whose title bar GTK draws), each 420x300. It prints the keys (but modifiers) and clicks it gets.
WAYLAND_STAND_IN = textwrap.dedent("""
    import sys
    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk, Gtk

    css = Gtk.CssProvider()
    css.load_from_data(b"#red { background: #ff0000; } #green { background: #00ff00; }")
    Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), css, Gtk.STYLE_PROVIDER_PRIORITY_USER)

    def window(title, colour, decorated):
        w = Gtk.Window(title=title)
        w.set_decorated(decorated)
        w.set_resizable(decorated)
        w.set_default_size(420, 300)
        w.set_name(colour)
        w.add_events(Gdk.EventMask.BUTTON_PRESS_MASK)
        w.connect("key-press-event", lambda w, e: Gdk.keyval_name(e.keyval).endswith(("_L", "_R")) or print(
            ("ctrl+" if e.state & Gdk.ModifierType.CONTROL_MASK else "") + Gdk.keyval_name(e.keyval), flush=True))
        w.connect("button-press-event", lambda w, e: print(f"button {e.button} {int(e.x)},{int(e.y)}", flush=True))
        w.connect("delete-event", lambda *a: sys.exit(0))
        w.show_all()

    window("Framed", "green", True)
    window("Stand-in", "red", False)
    Gtk.main()
""")


class HarnessTest(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="marbleck-harness-")
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)

    def start_stand_in(self, source, display):
        """The stand-in client `source` on `display` (an Xvfb or a compositor), stopped when the test ends."""
        script = os.path.join(self.workdir, "stand_in.py")
        with open(script, "w") as out:
            out.write(source)
        client = Shell(sys.executable, shell_env(display, Profile(os.path.join(self.workdir, "p"))), self.workdir,
                       args=[script])
        self.addCleanup(client.stop)
        return client

    def test_window_reading_close_request_focus_and_screenshot(self):
        display = Display(self.workdir)
        self.addCleanup(display.stop)
        windows = Windows(display.name)
        self.addCleanup(windows.close)
        client = self.start_stand_in(STAND_IN, display)
        info = windows.wait_window(10, title="Stand-in", viewable=True)
        self.assertEqual((info.position, info.size, info.decorated, info.resizable, info.wm_class),
                         ((750, 390), (420, 300), False, False, ("stand-in", "Stand-in")))
        image = screenshot(display)
        self.assertEqual((image.width, image.height), (1920, 1080))
        self.assertEqual(image.pixel(750 + 10, 390 + 10), (255, 0, 0))
        self.assertEqual(image.pixel(10, 10), (0, 0, 0))
        decoy = windows.focus_other_window()
        self.assertEqual(windows.focused(), decoy)
        self.assertNotIn(decoy, [w.id for w in windows.toplevels()])
        windows.request_close(info.id)
        self.assertEqual(client.wait_exit(10), 0)

    @unittest.skipUnless(shutil.which("gnome-shell"), "no gnome-shell (run script/bootstrap)")
    def test_wayland_windows_screenshot_keys_clicks_and_close_request(self):
        from harness.wayland import Compositor
        from harness.wayland_input import Input
        from harness.wayland_windows import WaylandWindows

        compositor = Compositor(self.workdir)
        self.addCleanup(compositor.stop)
        windows, user = WaylandWindows(compositor), Input(compositor)
        client = self.start_stand_in(WAYLAND_STAND_IN, compositor)
        bare = windows.wait_window(20, title="Stand-in", viewable=True)
        framed = windows.wait_window(20, title="Framed", viewable=True)
        self.assertEqual((bare.size, bare.decorated, bare.resizable, bare.app_id, bare.pid),
                         ((420, 300), False, False, "stand_in.py", client.pid))
        # Read below GTK's own title bar, as under X11.
        self.assertEqual((framed.size, framed.decorated, framed.resizable), ((420, 300), True, True))
        image = wait_for(lambda: (lambda i: i if i.pixel(bare.x + 10, bare.y + 10) == (255, 0, 0) else None)(
            screenshot(compositor)), 10, "the red window on screen")
        self.assertEqual((image.width, image.height), (1920, 1080))
        for x, y in ((framed.x, framed.y), (framed.x + 419, framed.y + 299)):
            self.assertEqual(image.pixel(x, y), (0, 255, 0), (x, y))
        self.assertNotEqual(image.pixel(framed.x + 10, framed.y - 10), (0, 255, 0), "the title bar")

        def lines():
            with open(client.stdout_path, encoding="utf-8") as out:
                return out.read().splitlines()

        user.click(bare.x + 30, bare.y + 40, button=3)
        wait_for(lambda: "button 3 30,40" in lines(), 10, lambda: f"the click (got {lines()})")
        self.assertEqual(windows.focused(), bare.id)
        user.key("ctrl+f", "Escape")
        user.type("aB")
        wait_for(lambda: lines()[-4:] == ["ctrl+f", "Escape", "a", "B"], 10, lambda: f"the keys (got {lines()})")
        windows.activate(framed.id)
        windows.request_close(framed.id)
        self.assertEqual(client.wait_exit(10), 0)

    @unittest.skipUnless(shutil.which("gnome-shell"), "no gnome-shell (run script/bootstrap)")
    def test_a_wayland_window_reads_as_viewable_once_a_click_reaches_it(self):
        from harness.wayland import Compositor
        from harness.wayland_input import Input
        from harness.wayland_windows import WaylandWindows

        compositor = Compositor(self.workdir)
        self.addCleanup(compositor.stop)
        windows, user = WaylandWindows(compositor), Input(compositor)
        # The shell's map effect, slowed down to seconds: meanwhile the window is drawn from a sliver at its
        # foot, and a click at its top lands on the desktop.
        compositor.eval("""(() => {
            new imports.gi.Gio.Settings({ schema_id: 'org.gnome.desktop.interface' })
                .set_boolean('enable-animations', true);
            imports.gi.St.Settings.get().slow_down_factor = 20;
        })()""")
        client = self.start_stand_in(WAYLAND_STAND_IN, compositor)
        bare = windows.wait_window(30, title="Stand-in", viewable=True)
        user.click(bare.x + 30, bare.y + 40)

        def lines():
            with open(client.stdout_path, encoding="utf-8") as out:
                return out.read().splitlines()

        wait_for(lambda: "button 1 30,40" in lines(), 10, lambda: f"the click (got {lines()})")

    def test_screen_size_and_window_manager(self):
        display = Display(self.workdir, (1024, 600))
        self.addCleanup(display.stop)
        display.start_window_manager()
        windows = Windows(display.name, managed=True)
        self.addCleanup(windows.close)
        client = self.start_stand_in(STAND_IN, display)
        # The manager lists the client and maps it; it is read on the root, not in its frame.
        info = windows.wait_window(10, title="Stand-in", viewable=True)
        self.assertEqual(info.size, (420, 300))
        self.assertTrue(0 <= info.x and info.x + info.width <= 1024 and 0 <= info.y and info.y + info.height <= 600,
                        info)
        image = screenshot(display)
        self.assertEqual((image.width, image.height), (1024, 600))
        self.assertEqual(image.pixel(info.x + 10, info.y + 10), (255, 0, 0))
        windows.request_close(info.id)
        self.assertEqual(client.wait_exit(10), 0)

    def test_server_routes_gates_reports_and_proxy(self):
        server = TestServer("127.0.0.1")
        self.addCleanup(server.stop)
        gate = Gate()
        server.add("/held", "rest", head="head-", gate=gate, headers=[("Set-Cookie", "a=1")])
        server.add("/page", "<p>hi</p>")
        with urllib.request.urlopen(server.url("/page?x=1"), timeout=5) as reply:
            self.assertEqual(reply.read(), b"<p>hi</p>")
        self.assertEqual(server.wait_request("/page", 5)[0].path, "/page?x=1")
        results = []
        reader = threading.Thread(target=lambda: results.append(
            urllib.request.urlopen(server.url("/held"), timeout=10)))
        reader.start()
        server.wait_request("/held", 5)
        reader.join()
        reply = results[0]
        self.assertEqual(reply.headers["Set-Cookie"], "a=1")
        self.assertEqual(reply.read(5), b"head-")
        gate.open()
        self.assertEqual(reply.read(), b"rest")
        # Without a head, a gated route sends nothing, not even its headers, until the gate opens.
        whole = Gate()
        server.add("/whole", "all", gate=whole)
        replies = []
        reader = threading.Thread(target=lambda: replies.append(
            urllib.request.urlopen(server.url("/whole"), timeout=10).read()))
        reader.start()
        server.wait_request("/whole", 5)
        reader.join(0.3)
        self.assertEqual(replies, [])
        whole.open()
        reader.join()
        self.assertEqual(replies, [b"all"])
        request = urllib.request.Request(server.url("/report"), data=json.dumps({"k": 1}).encode())
        urllib.request.urlopen(request, timeout=5).read()
        beacon = server.url("/report?data=" + urllib.request.quote(json.dumps({"k": 2})))
        urllib.request.urlopen(beacon, timeout=5).read()
        self.assertEqual([r.data for r in server.reports()], [{"k": 1}, {"k": 2}])
        self.assertEqual(server.wait_report({"k": 2}, 1).host, f"127.0.0.1:{server.port}")
        with self.assertRaises(Timeout):
            wait_for(lambda: server.reports({"k": 3}), 0.2, "nothing")

        proxy = ConnectProxy()
        self.addCleanup(proxy.stop)
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({"http": proxy.url}))
        with self.assertRaises(urllib.error.HTTPError):
            opener.open("http://app.example.test/x", timeout=5)
        self.assertEqual(proxy.wait_request("GET", "http://app.example.test/x", 5).method, "GET")

    def test_compositor_and_xsettings_start_and_change(self):
        display = Display(self.workdir)
        self.addCleanup(display.stop)
        display.start_compositor()
        settings = display.start_xsettings({"Net/ThemeName": "Adwaita", "Gtk/EnableAnimations": 1})
        settings.set({"Net/ThemeName": "Adwaita-dark", "Gtk/EnableAnimations": 0})
        with open(os.path.join(self.workdir, "xsettingsd.conf")) as conf:
            self.assertEqual(conf.read(), 'Net/ThemeName "Adwaita-dark"\nGtk/EnableAnimations 0\n')

    def test_session_bus_starts_and_stops(self):
        bus = SessionBus({"PATH": os.environ.get("PATH", "/usr/bin:/bin")})
        self.assertTrue(bus.address.startswith("unix:"), bus.address)
        reply = subprocess.run(["dbus-send", "--bus=" + bus.address, "--print-reply",
                                "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus.GetId"], capture_output=True, timeout=10)
        self.assertEqual(reply.returncode, 0, reply.stderr)
        bus.stop()
        self.assertIsNotNone(bus._process.poll())

    def test_second_loopback_host(self):
        server = TestServer("127.0.0.2")
        self.addCleanup(server.stop)
        server.add("/", "other host")
        with urllib.request.urlopen(server.url("/"), timeout=5) as reply:
            self.assertEqual(reply.read(), b"other host")
        self.assertEqual(server.requests[0].host, f"127.0.0.2:{server.port}")


if __name__ == "__main__":
    unittest.main()
