"""Drag and drop onto a window, as another application would do it: the XDND protocol, version 5.

A window of the test's own owns XdndSelection and offers one type, text/uri-list. Each step waits for the
target's answer as an X event instead of sleeping: XdndPosition is sent again until the target's XdndStatus
has accepted two positions sent after the target read the data (the page has then seen its dragenter and its
dragover at that point), XdndDrop goes out only then, and the drop is over when XdndFinished arrives. Every
selection request on the way is answered with the same URI list.
"""

import time

from Xlib import X, Xatom
from Xlib import display as xdisplay
from Xlib.protocol import event

from .waiting import Timeout

XDND_VERSION = 5


class DropSource:
    """One X connection that drags URIs onto windows of `display_name`."""

    def __init__(self, display_name):
        self._x = xdisplay.Display(display_name)
        root = self._x.screen().root
        atom = self._x.intern_atom
        self._atoms = {name: atom(name) for name in (
            "XdndAware", "XdndSelection", "XdndEnter", "XdndPosition", "XdndStatus", "XdndLeave", "XdndDrop",
            "XdndFinished", "XdndActionCopy", "text/uri-list")}
        # Unmapped: a source needs a window for the messages and the selection, not a place on the screen.
        self._window = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
        self._window.change_property(self._atoms["XdndAware"], Xatom.ATOM, 32, [XDND_VERSION])
        self._x.flush()
        self._held = []  # events read while waiting for something else, in order

    def close(self):
        self._x.close()

    def _now(self):
        """A server time stamp: the time of a property change on our own window."""
        self._window.change_property(Xatom.WM_NAME, Xatom.STRING, 8, b"drop source")
        while True:
            ev = self._x.next_event()
            if ev.type == X.PropertyNotify and ev.window.id == self._window.id:
                return ev.time
            self._held.append(ev)

    def _send(self, target, message, data):
        ev = event.ClientMessage(window=target, client_type=self._atoms[message], data=(32, data))
        target.send_event(ev, event_mask=0)
        self._x.flush()

    def _answer_selection(self, request, payload):
        """Gives the requestor the URI list (or refuses a type we do not offer)."""
        prop = request.property or request.target
        if request.target == self._atoms["text/uri-list"]:
            request.requestor.change_property(prop, request.target, 8, payload)
        else:
            prop = X.NONE
        notify = event.SelectionNotify(time=request.time, requestor=request.requestor,
                                       selection=request.selection, target=request.target, property=prop)
        request.requestor.send_event(notify, event_mask=0)
        self._x.flush()

    def _next(self, deadline, payload, requested):
        """The next XDND message to our window, answering selection requests meanwhile; None at the deadline."""
        while time.monotonic() < deadline:
            if self._held:
                ev = self._held.pop(0)
            elif self._x.pending_events():
                ev = self._x.next_event()
            else:
                # Xlib has no timed wait; a short poll of the connection keeps the deadline.
                time.sleep(0.01)
                continue
            if ev.type == X.SelectionRequest:
                requested.append(self._x.get_atom_name(ev.target))
                self._answer_selection(ev, payload)
            elif ev.type == X.ClientMessage and ev.window.id == self._window.id:
                return ev
        return None

    def _wait_message(self, name, deadline, payload, requested):
        while True:
            ev = self._next(deadline, payload, requested)
            if ev is None:
                return None
            if ev.client_type == self._atoms[name]:
                return ev

    def drop(self, target_id, x, y, uris, timeout):
        """Drags `uris` onto the window `target_id` (its top-level window, which holds XdndAware) at the
        root position (x, y) and drops them there. Returns the types the target asked for, once it has finished.

        Raises Timeout when the target neither accepts the drop at that point nor finishes in time.
        """
        target = self._x.create_resource_object("window", target_id)
        aware = target.get_full_property(self._atoms["XdndAware"], Xatom.ATOM)
        if aware is None or not aware.value:
            raise AssertionError(f"window {target_id:#x} takes no drops (no XdndAware)")
        version = min(XDND_VERSION, int(aware.value[0]))
        payload = "".join(f"{uri}\r\n" for uri in uris).encode("utf-8")
        deadline = time.monotonic() + timeout
        requested = []

        stamp = self._now()
        self._window.set_selection_owner(self._atoms["XdndSelection"], stamp)
        me = self._window.id
        self._send(target, "XdndEnter", [me, version << 24, self._atoms["text/uri-list"], 0, 0])
        # WebKitGTK tells the page of the drag only once it has read the data, and at the point of the last
        # position before that (none yet: the page's corner). Of the positions sent after the data, the first
        # fires dragenter on the element under the point and only the next fires dragover there, which is where
        # a drop zone says that it takes the drop: the drop goes out once the target has answered both.
        answered_after_data = 0
        while True:
            data_given = bool(requested)
            stamp = self._now()
            self._send(target, "XdndPosition",
                       [me, 0, (x << 16) | (y & 0xFFFF), stamp, self._atoms["XdndActionCopy"]])
            status = self._wait_message("XdndStatus", deadline, payload, requested)
            if status is None:
                self._send(target, "XdndLeave", [me, 0, 0, 0, 0])
                raise Timeout(f"window {target_id:#x} did not accept the drop at ({x}, {y}) in {timeout:g} s")
            if data_given and status.data[1][1] & 1:
                answered_after_data += 1
                if answered_after_data == 2:
                    break
            # Not yet: the target answers again for the next position.
        self._send(target, "XdndDrop", [me, 0, stamp, 0, 0])
        if self._wait_message("XdndFinished", deadline, payload, requested) is None:
            raise Timeout(f"window {target_id:#x} did not finish the drop in {timeout:g} s")
        return requested
