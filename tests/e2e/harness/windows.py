"""Top-level windows of a Display, read and acted on the way a window manager or a user would.

There is no window manager under bare Xvfb: top-level windows are the root's children and the
positions and sizes a program requests hold exactly. That also means nothing enforces size hints,
so a window's minimum size is read from its WM_NORMAL_HINTS rather than by trying to resize it.
Under a window manager (managed=True) the top-level windows are the clients it lists in
_NET_CLIENT_LIST, each inside a frame of the manager's; positions are then read on the root.
"""

from dataclasses import dataclass

from Xlib import X, Xatom, Xutil, error
from Xlib import display as xdisplay
from Xlib.protocol import event

from .waiting import wait_for

_MWM_HINTS_DECORATIONS = 1 << 1


@dataclass(frozen=True)
class WindowInfo:
    """What can be read of one top-level window at one moment."""

    id: int
    title: str            # _NET_WM_NAME, else WM_NAME ("" when neither is set)
    wm_class: tuple       # (instance, class), or () when unset
    pid: int              # _NET_WM_PID, or 0
    x: int
    y: int
    width: int
    height: int
    depth: int            # 32 for an RGBA visual
    viewable: bool        # mapped (and so are its ancestors)
    decorated: bool       # False when _MOTIF_WM_HINTS asks for no decorations
    min_size: tuple       # (width, height) from WM_NORMAL_HINTS, or None
    max_size: tuple
    net_wm_state: frozenset = frozenset()  # atom names in _NET_WM_STATE, such as "_NET_WM_STATE_MAXIMIZED_VERT"
    app_id: str = ""      # the Wayland app_id ("" under X11)

    @property
    def maximized(self):
        return {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= self.net_wm_state

    @property
    def fullscreen(self):
        return "_NET_WM_STATE_FULLSCREEN" in self.net_wm_state

    @property
    def position(self):
        return (self.x, self.y)

    @property
    def size(self):
        return (self.width, self.height)

    @property
    def resizable(self):
        return self.min_size is None or self.min_size != self.max_size


class Windows:
    """An X connection to one display for reading top-level windows and sending them requests."""

    def __init__(self, display_name, managed=False):
        self._managed = managed
        self._x = xdisplay.Display(display_name)
        self._root = self._x.screen().root
        atom = self._x.intern_atom
        self._net_wm_name = atom("_NET_WM_NAME")
        self._net_wm_pid = atom("_NET_WM_PID")
        self._utf8 = atom("UTF8_STRING")
        self._motif_hints = atom("_MOTIF_WM_HINTS")
        self._wm_protocols = atom("WM_PROTOCOLS")
        self._wm_delete = atom("WM_DELETE_WINDOW")
        self._net_client_list = atom("_NET_CLIENT_LIST")
        self._net_wm_state = atom("_NET_WM_STATE")
        self._maximized = [atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ")]
        self._net_wm_icon = atom("_NET_WM_ICON")
        self._decoys = []

    def close(self):
        """Close the connection (windows it created go with it)."""
        self._x.close()

    def _property(self, window, atom, kind=X.AnyPropertyType):
        reply = window.get_full_property(atom, kind)
        return None if reply is None else reply.value

    def _read(self, window):
        attributes = window.get_attributes()
        geometry = window.get_geometry()
        name = self._property(window, self._net_wm_name, self._utf8)
        if name is None:
            name = window.get_wm_name()
        if isinstance(name, bytes):
            name = name.decode("utf-8", "replace")
        pid = self._property(window, self._net_wm_pid, Xatom.CARDINAL)
        motif = self._property(window, self._motif_hints)
        decorated = not (motif is not None and len(motif) >= 3
                         and motif[0] & _MWM_HINTS_DECORATIONS and motif[2] == 0)
        if self._managed:
            on_root = window.translate_coords(self._root, 0, 0)
            x, y = -on_root.x, -on_root.y
        else:
            x, y = geometry.x, geometry.y
        state = self._property(window, self._net_wm_state, Xatom.ATOM)
        state_names = frozenset(self._x.get_atom_name(a) for a in state) if state is not None else frozenset()
        hints = window.get_wm_normal_hints()
        min_size = max_size = None
        if hints is not None and hints.flags & Xutil.PMinSize:
            min_size = (hints.min_width, hints.min_height)
        if hints is not None and hints.flags & Xutil.PMaxSize:
            max_size = (hints.max_width, hints.max_height)
        return WindowInfo(
            id=window.id, title=name or "", wm_class=tuple(window.get_wm_class() or ()),
            pid=int(pid[0]) if pid is not None and len(pid) else 0,
            x=x, y=y, width=geometry.width, height=geometry.height,
            depth=geometry.depth, viewable=attributes.map_state == X.IsViewable,
            decorated=decorated, min_size=min_size, max_size=max_size, net_wm_state=state_names)

    def toplevels(self):
        """Every top-level window, bottom of the stack first, except those this connection created."""
        decoys = {decoy.id for decoy in self._decoys}
        found = []
        if self._managed:
            listed = self._property(self._root, self._net_client_list, Xatom.WINDOW)
            windows = [self._x.create_resource_object("window", w) for w in (listed or [])]
        else:
            windows = self._root.query_tree().children
        for window in windows:
            if window.id in decoys:
                continue
            try:
                found.append(self._read(window))
            except error.XError:
                pass  # destroyed while being read
        return found

    def find(self, title=None, size=None, viewable=None, pid=None):
        """Top-level windows with this title, (width, height), map state and owner, where given."""
        return [w for w in self.toplevels()
                if (title is None or w.title == title) and (size is None or w.size == tuple(size))
                and (viewable is None or w.viewable == viewable) and (pid is None or w.pid == pid)]

    def wait_window(self, timeout, **criteria):
        """Wait for exactly one window matching `criteria` (see find) and return it."""
        found = wait_for(lambda: self.find(**criteria), timeout,
                         lambda: f"a window with {criteria} (windows now: {self.toplevels()})")
        if len(found) != 1:
            raise AssertionError(f"expected one window with {criteria}, found {found}")
        return found[0]

    def info(self, window_id):
        """The window's current state, or None once it is destroyed."""
        try:
            return self._read(self._x.create_resource_object("window", window_id))
        except error.XError:
            return None

    def icons(self, window_id):
        """The images of the window's _NET_WM_ICON as {(width, height): [ARGB pixel, ...]}, or None when unset
        or gone. The whole property is read, however large."""
        window = self._x.create_resource_object("window", window_id)
        try:
            reply = window.get_full_property(self._net_wm_icon, Xatom.CARDINAL, sizehint=1 << 22)
        except error.XError:
            return None
        if reply is None:
            return None
        values = list(reply.value)
        images = {}
        i = 0
        while i + 2 <= len(values):
            width, height = values[i], values[i + 1]
            images[(width, height)] = values[i + 2:i + 2 + width * height]
            i += 2 + width * height
        return images

    def _toplevel_of(self, window):
        clients = set()
        if self._managed:
            clients = set(self._property(self._root, self._net_client_list, Xatom.WINDOW) or [])
        while True:
            if window.id in clients:
                return window
            tree = window.query_tree()
            if tree.parent.id in (0, self._root.id):
                return window
            window = tree.parent

    def focused(self):
        """The top-level window that holds the keyboard focus, as an id, or None."""
        focus = self._x.get_input_focus().focus
        if not hasattr(focus, "query_tree") or focus.id == self._root.id:
            return None
        try:
            return self._toplevel_of(focus).id
        except error.XError:
            return None

    def request_close(self, window_id):
        """Ask the window's owner to close it, as a window manager does for the close button
        (a WM_DELETE_WINDOW client message), not by destroying the window."""
        window = self._x.create_resource_object("window", window_id)
        message = event.ClientMessage(window=window, client_type=self._wm_protocols,
                                      data=(32, [self._wm_delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=0)
        self._x.flush()

    def frame_extents(self, window_id):
        """(left, right, top, bottom): how far the window manager's frame reaches past the window
        (_NET_FRAME_EXTENTS), all 0 without a frame."""
        window = self._x.create_resource_object("window", window_id)
        extents = self._property(window, self._x.intern_atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
        return tuple(extents) if extents is not None and len(extents) == 4 else (0, 0, 0, 0)

    def request_geometry(self, window_id, x, y, width, height):
        """Ask for the window to be moved and resized, as a user's drag would have the window manager
        do (a ConfigureRequest, which the manager carries out on the frame)."""
        window = self._x.create_resource_object("window", window_id)
        window.configure(x=x, y=y, width=width, height=height)
        self._x.flush()

    def _request_state(self, window_id, on, first, second=0):
        window = self._x.create_resource_object("window", window_id)
        message = event.ClientMessage(window=window, client_type=self._net_wm_state,
                                      data=(32, [1 if on else 0, first, second, 1, 0]))
        self._root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self._x.flush()

    def request_maximized(self, window_id, maximized):
        """Ask the window manager to maximise the window or to give it back its normal size, as its
        maximise button does (a _NET_WM_STATE client message to the root)."""
        self._request_state(window_id, maximized, *self._maximized)

    def request_fullscreen(self, window_id, fullscreen):
        """Ask the window manager to make the window full screen, or to end that (_NET_WM_STATE)."""
        self._request_state(window_id, fullscreen, self._x.intern_atom("_NET_WM_STATE_FULLSCREEN"))

    def focus_other_window(self, timeout=10):
        """Map a window of the test's own over the screen's top-left corner and give it the focus,
        as a user switching to another application would. Returns its id."""
        decoy = self._root.create_window(0, 0, 400, 300, 0, X.CopyFromParent,
                                         background_pixel=self._x.screen().white_pixel)
        decoy.set_wm_name("decoy")
        decoy.map()
        self._decoys.append(decoy)
        self._x.flush()
        wait_for(lambda: decoy.get_attributes().map_state == X.IsViewable, timeout,
                 "the decoy window to be mapped")
        decoy.set_input_focus(X.RevertToParent, X.CurrentTime)
        self._x.sync()
        wait_for(lambda: getattr(self._x.get_input_focus().focus, "id", None) == decoy.id, timeout,
                 "the decoy window to take the focus")
        return decoy.id
