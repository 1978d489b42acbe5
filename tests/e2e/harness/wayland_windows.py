"""Top-level windows of a Compositor, read and acted on through the compositor itself, with the same
calls as windows.Windows so that a test reads the same under either display.

GNOME Shell frames no Wayland window: GTK draws a decorated window's title bar itself, inside the
window's geometry, with a shadow outside it. So a window with that shadow (or maximised, which drops
the shadow but keeps the bar) reads as decorated, and its position and size as those of what lies
below the bar, as under X11, where the frame is the window manager's and not the window's. The bar's
height is Adwaita's with the harness's fonts (harness_selftest checks it on a GTK window).

What Wayland does not have reads as absent: there is no visual depth (0) and no window icon, and a
window exists for the compositor only while it is mapped, so a hidden one is gone (info() is None).
A size fixed by the client reads as min_size = max_size = size, since the compositor tells only
whether the window may be resized.
"""

import os
import subprocess
import sys

from .display import _stop
from .waiting import wait_for
from .windows import WindowInfo

TITLE_BAR_HEIGHT = 37

_READ = """(() => {
    const read = w => {
        const r = w.get_frame_rect();
        const maximized = w.get_maximized() === Meta.MaximizeFlags.BOTH;
        const fixed = !w.allows_resize() && !maximized && !w.is_fullscreen();
        const bar = (w.get_buffer_rect().width > r.width || maximized) && !w.is_fullscreen();
        // Mapped: shown with a first frame, not only announced, and past the shell's map effect. The
        // effect starts the window at opacity 0 and a hundredth of its size (with animations off, for
        // one frame, which under load is tens of milliseconds), and a click then lands on what is below.
        const actor = w.get_compositor_private();
        const viewable = w.showing_on_its_workspace() && !!actor && actor.visible && r.width > 0
            && actor.opacity === 255 && actor.scale_x === 1 && actor.scale_y === 1;
        return {id: w.get_id(), title: w.get_title() || '', app_id: w.get_wm_class() || '',
                pid: w.get_pid(), x: r.x, y: r.y, width: r.width, height: r.height, bar,
                viewable, decorated: w.decorated || bar, fixed,
                maximized, fullscreen: w.is_fullscreen()};
    };
    const windows = global.display.sort_windows_by_stacking(global.display.list_all_windows());
    return windows.filter(w => !w.is_override_redirect()).filter(%s).map(read);
})()"""

# Another application's window, for focus_other_window: plain GTK, 400x300, white.
_DECOY = """
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
window = Gtk.Window(title="decoy")
window.set_default_size(400, 300)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
"""

_FIND = "(() => global.display.list_all_windows().find(w => w.get_id() === %d))()"


def _info(data):
    bar = TITLE_BAR_HEIGHT if data["bar"] else 0
    size = (data["width"], data["height"] - bar)
    state = set()
    if data["maximized"]:
        state |= {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
    if data["fullscreen"]:
        state.add("_NET_WM_STATE_FULLSCREEN")
    return WindowInfo(
        id=data["id"], title=data["title"], wm_class=(), pid=data["pid"],
        x=data["x"], y=data["y"] + bar, width=size[0], height=size[1], depth=0,
        viewable=data["viewable"], decorated=data["decorated"],
        min_size=size if data["fixed"] else None, max_size=size if data["fixed"] else None,
        net_wm_state=frozenset(state), app_id=data["app_id"])


class WaylandWindows:
    """The windows of one Compositor (see windows.Windows for each call)."""

    def __init__(self, compositor):
        self._compositor = compositor
        self._decoys = []

    def close(self):
        """End the windows this object made (focus_other_window's)."""
        for decoy in self._decoys:
            _stop(decoy)
        self._decoys.clear()

    def _read(self, predicate="w => true"):
        decoys = [decoy.pid for decoy in self._decoys]
        return self._compositor.eval(_READ % f"w => !{decoys}.includes(w.get_pid()) && ({predicate})(w)")

    def toplevels(self):
        """Every top-level window, bottom of the stack first."""
        return [_info(data) for data in self._read()]

    def find(self, title=None, size=None, viewable=None, pid=None):
        return [w for w in self.toplevels()
                if (title is None or w.title == title) and (size is None or w.size == tuple(size))
                and (viewable is None or w.viewable == viewable) and (pid is None or w.pid == pid)]

    def wait_window(self, timeout, **criteria):
        found = wait_for(lambda: self.find(**criteria), timeout, f"a window with {criteria}")
        if len(found) != 1:
            raise AssertionError(f"expected one window with {criteria}, found {found}")
        return found[0]

    def info(self, window_id):
        """The window's current state, or None once it is gone (destroyed or hidden)."""
        found = self._read(f"w => w.get_id() === {int(window_id)}")
        return _info(found[0]) if found else None

    def icons(self, window_id):
        return None

    def focused(self):
        """The window that holds the keyboard focus, as an id, or None."""
        found = self._read("w => w.has_focus()")
        return found[0]["id"] if found else None

    def _act(self, window_id, action):
        self._compositor.eval(f"(() => {{ const w = {_FIND % int(window_id)}; if (w) {action}; }})()")

    def request_close(self, window_id):
        """Ask the window's owner to close it, as the close button of a compositor's frame does."""
        self._act(window_id, "w.delete(global.get_current_time())")

    def activate(self, window_id):
        """Raise the window and give it the keyboard focus, as a user clicking it would."""
        self._act(window_id, "Main.activateWindow(w)")
        wait_for(lambda: self.focused() == window_id, 10, f"window {window_id} to take the focus")

    def focus_other_window(self, timeout=10):
        """Open a window of another program's and give it the focus, as a user switching to another
        application would. Returns its id."""
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "GDK_BACKEND": "wayland",
               "WAYLAND_DISPLAY": self._compositor.name, "XDG_RUNTIME_DIR": os.path.dirname(self._compositor.name)}
        decoy = subprocess.Popen([sys.executable, "-c", _DECOY], env=env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._decoys.append(decoy)
        found = wait_for(lambda: self._compositor.eval(_READ % f"w => w.get_pid() === {decoy.pid}"), timeout,
                         "the decoy window to be mapped")
        window_id = found[0]["id"]
        self._compositor.eval(f"Main.activateWindow({_FIND % window_id})")
        wait_for(lambda: self.has_focus(window_id), timeout, "the decoy window to take the focus")
        return window_id

    def has_focus(self, window_id):
        """Whether the window (focus_other_window's too, which focused() leaves out) holds the keyboard focus."""
        return bool(self._compositor.eval(f"(() => {{ const w = {_FIND % int(window_id)}; "
                                          "return !!w && w.has_focus(); })()"))

    def demands_attention(self, window_id):
        """Whether the compositor shows the window as asking for the user's attention, as it does for one
        that asked for the focus without an activation token it grants."""
        return bool(self._compositor.eval(f"(() => {{ const w = {_FIND % int(window_id)}; "
                                          "return !!w && (w.demands_attention || w.urgent); })()"))

    def frame_extents(self, window_id):
        """GTK's own title bar, above what info() gives, as (left, right, top, bottom): what the compositor
        keeps within its work area, as a window manager does its frame."""
        found = self._read(f"w => w.get_id() === {int(window_id)}")
        return (0, 0, TITLE_BAR_HEIGHT if found and found[0]["bar"] else 0, 0)

    def request_geometry(self, window_id, x, y, width, height):
        """Move and resize the window as a user's drag would (the compositor asks the client)."""
        self._act(window_id, f"w.move_resize_frame(true, {int(x)}, {int(y)}, {int(width)}, {int(height)})")

    def request_maximized(self, window_id, maximized):
        self._act(window_id, f"w.{'maximize' if maximized else 'unmaximize'}(Meta.MaximizeFlags.BOTH)")

    def request_fullscreen(self, window_id, fullscreen):
        self._act(window_id, "w.make_fullscreen()" if fullscreen else "w.unmake_fullscreen()")
