"""A watcher that time-stamps every top-level window the moment it maps on the benchmark's display."""

import threading
import time

from Xlib import X
from Xlib import display as xdisplay


class MappedWindow:
    def __init__(self, at, window, width, height):
        self.at = at
        self.window = window
        self.width = width
        self.height = height


class MapWatch:
    """Listens on the root window for substructure events and keeps, in order, every map of a top-level
    application window with its size at that moment. The time stamp is taken as the event is read, on a thread that does nothing
    else, so it trails the X server's map by well under a millisecond."""

    def __init__(self, display_name):
        self._connection = xdisplay.Display(display_name)
        root = self._connection.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self._connection.sync()
        self._sizes = {}
        self._maps = []
        self._lock = threading.RLock()
        self._changed = threading.Condition(self._lock)
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        while True:
            try:
                event = self._connection.next_event()
            except Exception:  # the server went away: the benchmark is over
                return
            now = time.monotonic()
            if event.type in (X.CreateNotify, X.ConfigureNotify):
                self._sizes[event.window.id] = (event.width, event.height)
            elif event.type == X.MapNotify and not event.override:
                # Override-redirect windows are not application windows: GTK and WebKit map 1x1 helper ones.
                width, height = self._sizes.get(event.window.id, (0, 0))
                with self._changed:
                    self._maps.append(MappedWindow(now, event.window.id, width, height))
                    self._changed.notify_all()

    def maps_since(self, start):
        with self._lock:
            return [m for m in self._maps if m.at >= start]

    def wait(self, predicate, deadline):
        """Waits until predicate() holds or time.monotonic() passes deadline; returns predicate()'s last value."""
        with self._changed:
            while True:
                value = predicate()
                remaining = deadline - time.monotonic()
                if value or remaining <= 0:
                    return value
                self._changed.wait(min(remaining, 0.05))
