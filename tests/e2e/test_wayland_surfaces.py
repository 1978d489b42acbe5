"""The shell on Wayland, under compositors of its own: GNOME's (mutter, headless, with a virtual monitor) and,
where it is installed, KDE's (KWin, virtual). What the shell asks of the compositor is read from its own
protocol log (WAYLAND_DEBUG), what KWin made of it from KWin's scripting."""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.bus import SessionBus  # noqa: E402
from harness.case import main  # noqa: E402
from harness.pages import page  # noqa: E402
from harness.server import Gate, TestServer  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN_SIZE, SPLASH_SIZE, TITLE  # noqa: E402

# The installed desktop file is com.marbleck.client.desktop; compositors find it by the surfaces' app_id.
APP_ID = "com.marbleck.client"
SOCKET = "wayland-marbleck"
QUIT_TIMEOUT = 5 + 5 + EVENT_TIMEOUT

TOPLEVEL = re.compile(r"-> xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\)")
TOPLEVEL_REQUEST = re.compile(r'-> xdg_toplevel@(\d+)\.(set_title|set_app_id|destroy)\((?:"(.*)")?\)')
# What a launcher does: asks the compositor for a token (GTK's launch context) and prints it.
LAUNCHER = """
import gi
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gio
Gdk.init([])
program = Gio.AppInfo.create_from_commandline("true", "launcher", Gio.AppInfoCreateFlags.SUPPORTS_STARTUP_NOTIFICATION)
print(Gdk.Display.get_default().get_app_launch_context().get_startup_notify_id(program, []))
"""
ACTIVATE = re.compile(r'-> xdg_activation_v1@\d+\.activate\("(.*)", wl_surface@\d+\)')


def toplevels(log):
    """The toplevels a protocol log made, in order: {"title", "app_id", "destroyed"} (the last of each)."""
    made, live = [], {}
    for line in log.splitlines():
        if found := TOPLEVEL.search(line):
            live[found.group(1)] = {"title": None, "app_id": None, "destroyed": False}
            made.append(live[found.group(1)])
        elif (found := TOPLEVEL_REQUEST.search(line)) and found.group(1) in live:
            toplevel = live[found.group(1)]
            if found.group(2) == "destroy":
                toplevel["destroyed"] = True
                del live[found.group(1)]
            else:
                toplevel[found.group(2)[len("set_"):]] = found.group(3)
    return made


class Compositor:
    """A Wayland compositor for one test, with its own runtime folder and session bus."""

    def __init__(self, workdir, size):
        self.workdir = workdir
        self.size = size
        self.runtime = os.path.join(workdir, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.bus = SessionBus({"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR": self.runtime})
        self.log_path = os.path.join(workdir, "compositor.log")
        self._log = open(self.log_path, "wb")
        self.process = subprocess.Popen(self.command(), env={**self.env(), **self.own_env()},
                                        stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        wait_for(lambda: self.process.poll() is not None or os.path.exists(os.path.join(self.runtime, SOCKET)),
                 LAUNCH_TIMEOUT, "the compositor's socket")
        if self.process.poll() is not None:
            raise AssertionError(f"the compositor ended: {self.log()}")
        self.wait_ready()

    def wait_ready(self):
        """Until the compositor answers what the test asks of it beyond its socket."""

    def env(self):
        return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR": self.runtime,
                "WAYLAND_DISPLAY": SOCKET, **self.bus.env()}

    def own_env(self):
        """What the compositor alone is started with."""
        return {}

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait(10)
        self._log.close()
        self.bus.stop()


class Mutter(Compositor):
    def command(self):
        width, height = self.size
        return ["mutter", "--headless", "--wayland", "--no-x11", "--wayland-display", SOCKET,
                "--virtual-monitor", f"{width}x{height}"]


class Kwin(Compositor):
    """KWin's window list comes from a script it runs, whose print() lines go to its log."""

    def command(self):
        # /usr/bin/kwin_wayland carries a file capability, and exec refuses it where the process may not gain
        # one (as in a container); a copy has none. KWin's own Qt platform only loads in a program of that name.
        program = os.path.join(self.workdir, "bin", "kwin_wayland")
        os.makedirs(os.path.dirname(program))
        shutil.copy(shutil.which("kwin_wayland"), program)
        width, height = self.size
        return [program, "--virtual", "--no-lockscreen", "--no-global-shortcuts", "--socket", SOCKET,
                "--width", str(width), "--height", str(height)]

    def own_env(self):
        return {"QT_LOGGING_RULES": "kwin_scripting=true"}

    def wait_ready(self):
        # KWin opens its socket before it takes its name on the bus.
        wait_for(lambda: subprocess.run(["gdbus", "introspect", "--session", "--dest", "org.kde.KWin",
                                         "--object-path", "/Scripting"], env=self.env(), capture_output=True,
                                        timeout=30).returncode == 0, LAUNCH_TIMEOUT, "KWin's scripting on the bus")

    def run_script(self, name, body):
        path = os.path.join(self.workdir, f"{name}.js")
        with open(path, "w", encoding="utf-8") as script:
            script.write(body)
        call = ["gdbus", "call", "--session", "--dest", "org.kde.KWin"]
        loaded = subprocess.run(call + ["--object-path", "/Scripting", "--method",
                                        "org.kde.kwin.Scripting.loadScript", path, name],
                                env=self.env(), capture_output=True, text=True, timeout=30, check=True)
        number = re.search(r"-?\d+", loaded.stdout).group(0)
        subprocess.run(call + ["--object-path", f"/{number}", "--method", "org.kde.kwin.Script.run"],
                       env=self.env(), capture_output=True, timeout=30, check=True)

    def windows(self):
        """What KWin knows of each window: caption, desktopFileName, frame size, noBorder, active, minimized."""
        self._count = getattr(self, "_count", 0) + 1
        marker = f"windows{self._count}"
        self.run_script(marker, f"""
const found = workspace.clientList().map((w) => ({{caption: w.caption, desktopFileName: w.desktopFileName,
    width: w.frameGeometry.width, height: w.frameGeometry.height, noBorder: w.noBorder, active: w.active,
    minimized: w.minimized}}));
print("{marker} " + JSON.stringify(found));""")
        line = wait_for(lambda: re.search(rf"{marker} (\[.*\])", self.log()), EVENT_TIMEOUT, "KWin's window list")
        return json.loads(line.group(1))

    def minimise(self, width):
        self.run_script("minimise", f"""
workspace.clientList().filter((w) => w.frameGeometry.width === {width}).forEach((w) => {{ w.minimized = true; }});""")

    def maximise(self, caption):
        self.run_script("maximise", f"""
workspace.clientList().filter((w) => w.caption === {json.dumps(caption)}).forEach((w) => w.setMaximize(true, true));""")


class WaylandShellTest(unittest.TestCase):
    compositor = Mutter
    size = (1920, 1080)

    def setUp(self):
        if shutil.which("mutter" if self.compositor is Mutter else "kwin_wayland") is None:
            self.skipTest(f"{self.compositor.__name__} is not installed")
        self.binary = os.environ["MARBLECK_DESKTOP_BINARY"]
        self.workdir = tempfile.mkdtemp(prefix="marbleck-wayland-")
        self.addCleanup(shutil.rmtree, self.workdir, True)
        self.home = os.path.join(self.workdir, "home")
        os.makedirs(self.home)
        self.display = self.compositor(self.workdir, self.size)
        self.addCleanup(self.display.stop)
        self.server = TestServer()
        self.addCleanup(self.server.stop)
        self.server.add("/", page(body="service"))

    def launch(self, name, path="/", **extra):
        env = {**self.display.env(), "HOME": self.home, "GDK_BACKEND": "wayland", "WAYLAND_DEBUG": "1",
               "XDG_STATE_HOME": os.path.join(self.home, "state"), "XDG_DATA_HOME": os.path.join(self.home, "data"),
               "XDG_CACHE_HOME": os.path.join(self.home, "cache"), "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
               "MARBLECK_DESKTOP_URL": self.server.url(path), **extra}
        err = open(os.path.join(self.workdir, f"{name}.err"), "wb")
        process = subprocess.Popen([self.binary], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=err, start_new_session=True)
        err.close()

        def stop():
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(10)
        self.addCleanup(stop)
        return process

    def protocol(self, name):
        with open(os.path.join(self.workdir, f"{name}.err"), encoding="utf-8", errors="replace") as log:
            return log.read()

    def wait_revealed(self, name):
        """Until the boot card's toplevel has gone and main's is there."""
        return wait_for(lambda: (made := toplevels(self.protocol(name))) and len(made) >= 2 and made[0]["destroyed"]
                        and made, LAUNCH_TIMEOUT, "the reveal")

    def state_file(self):
        return os.path.join(self.home, "state", "marbleck-desktop", "window-main.json")

    def read_state(self):
        with open(self.state_file(), encoding="utf-8") as state:
            return json.load(state)

    def quit(self, process):
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(QUIT_TIMEOUT), 0)


class MutterTest(WaylandShellTest):
    def test_the_boot_card_carries_no_title_and_every_surface_names_the_desktop_file(self):
        self.launch("first")
        splash, main_window = self.wait_revealed("first")[:2]
        self.assertEqual(splash["title"], "", "the boot card's title, which nothing shows, is none")
        self.assertEqual(main_window["title"], TITLE)
        self.assertEqual([splash["app_id"], main_window["app_id"]], [APP_ID, APP_ID])

    def test_a_second_launch_presents_main_with_its_launchers_token_and_only_a_sound_one(self):
        bus = {"DBUS_SESSION_BUS_ADDRESS": self.display.bus.address}
        first = self.launch("first", **bus)
        self.wait_revealed("first")
        cases = [
            ("wayland token", {"XDG_ACTIVATION_TOKEN": "kwin-3f2a9c1e-7b4d", "DESKTOP_STARTUP_ID": "x_TIME1"},
             "kwin-3f2a9c1e-7b4d"),
            ("startup id only", {"DESKTOP_STARTUP_ID": "launcher/marbleck/42-0-host_TIME1234"},
             "launcher/marbleck/42-0-host_TIME1234"),
            ("token with a space", {"XDG_ACTIVATION_TOKEN": "bad token"}, None),
            ("token with a line feed", {"XDG_ACTIVATION_TOKEN": "bad\ntoken"}, None),
            ("token too long", {"XDG_ACTIVATION_TOKEN": "t" * 257}, None),
        ]
        for number, (what, tokens, presented_with) in enumerate(cases):
            with self.subTest(what):
                before = len(ACTIVATE.findall(self.protocol("first")))
                second = self.launch(f"second{number}", path="/second", **bus, **tokens)
                self.assertEqual(second.wait(EVENT_TIMEOUT), 0)
                # Either the launcher's token, or one GTK asks for itself: the first instance activates once.
                used = wait_for(lambda: ACTIVATE.findall(self.protocol("first"))[before:], EVENT_TIMEOUT,
                                "main to be activated")
                if presented_with is not None:
                    self.assertEqual(used[0], presented_with)
                else:
                    self.assertNotIn(tokens["XDG_ACTIVATION_TOKEN"].split()[0], " ".join(used))
        self.assertEqual(self.server.requests_for("/second"), [])
        self.quit(first)

    def test_the_state_keeps_size_and_zoom_and_no_position(self):
        os.makedirs(os.path.dirname(self.state_file()))
        with open(self.state_file(), "w", encoding="utf-8") as state:
            state.write('{"format":1,"x":300,"y":200,"width":1300,"height":800,"maximized":false,'
                        '"fullscreen":false,"zoom":1.25}\n')
        first = self.launch("first")
        self.wait_revealed("first")
        self.quit(first)
        self.assertEqual(self.read_state(), {"format": 1, "width": 1300, "height": 800, "maximized": False,
                                             "fullscreen": False, "zoom": 1.25})


class MutterSmallScreenTest(WaylandShellTest):
    # Smaller than main's size: GNOME maximises main by itself as it first shows it.
    size = (1366, 768)

    def test_a_maximise_the_compositor_chose_is_not_kept(self):
        first = self.launch("first")
        self.wait_revealed("first")
        wait_for(lambda: os.path.exists(self.state_file()), EVENT_TIMEOUT, "the first save")
        self.quit(first)
        state = self.read_state()
        self.assertFalse(state["maximized"])
        self.assertNotIn("x", state)


class KwinTest(WaylandShellTest):
    compositor = Kwin

    def window(self, **wanted):
        return wait_for(lambda: [w for w in self.display.windows() if wanted.items() <= w.items()], EVENT_TIMEOUT,
                        f"a window with {wanted}")[0]

    def test_the_boot_card_has_no_title_bar_and_main_alone_is_titled(self):
        gate = Gate()
        self.server.add("/", page(body="service"), gate=gate)
        self.launch("first")
        splash = self.window(width=SPLASH_SIZE[0])
        self.assertEqual((splash["width"], splash["height"]), SPLASH_SIZE, "no title bar or frame around the card")
        self.assertEqual(splash["caption"], "")
        self.assertEqual(splash["desktopFileName"], APP_ID)
        gate.open()
        main_window = self.window(caption=TITLE)
        self.assertEqual(main_window["desktopFileName"], APP_ID)
        self.assertEqual(main_window["width"], MAIN_SIZE[0])
        self.assertEqual([w["caption"] for w in self.display.windows()], [TITLE], "no \"<2>\", no boot card")

    def test_a_second_launch_with_its_launchers_token_brings_main_back(self):
        bus = {"DBUS_SESSION_BUS_ADDRESS": self.display.bus.address}
        self.launch("first", **bus)
        main_width = MAIN_SIZE[0]
        self.window(width=main_width, active=True)
        self.display.minimise(main_width)
        self.window(width=main_width, minimized=True, active=False)
        # KWin grants a token to a client without a window while no window is active.
        token = subprocess.run([sys.executable, "-c", LAUNCHER], env={**self.display.env(), "GDK_BACKEND": "wayland"},
                               capture_output=True, text=True, timeout=30, check=True).stdout.strip()
        self.assertRegex(token, r"^kwin-\d+$", "KWin granted the launcher a token")
        second = self.launch("second", path="/second", XDG_ACTIVATION_TOKEN=token, **bus)
        self.assertEqual(second.wait(EVENT_TIMEOUT), 0)
        self.window(width=main_width, minimized=False, active=True)

    def test_a_maximise_in_the_compositor_is_kept(self):
        first = self.launch("first")
        self.window(caption=TITLE)
        self.display.maximise(TITLE)
        wait_for(lambda: os.path.exists(self.state_file()) and self.read_state()["maximized"], EVENT_TIMEOUT,
                 "the maximised state to be saved")
        self.quit(first)
        self.assertTrue(self.read_state()["maximized"])
        self.assertNotIn("x", self.read_state())


if __name__ == "__main__":
    main()
