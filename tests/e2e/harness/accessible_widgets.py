"""What a window's native widgets show, read as a screen reader reads them: through AT-SPI, on a test's
own session bus (GTK reaches the accessibility bus through it)."""

import os

from .waiting import wait_for


class Widget:
    """One accessible object: its role ("label", "push button", "progress bar"), name and current value."""

    def __init__(self, accessible):
        self._accessible = accessible
        self.role = accessible.get_role_name()
        self.name = accessible.get_name() or ""

    def value(self):
        """A progress bar's current value (0 to 1 for GTK's), or None for a widget without one."""
        value = self._accessible.get_value_iface()
        return None if value is None else value.get_current_value()

    def showing(self):
        from gi.repository import Atspi
        return self._accessible.get_state_set().contains(Atspi.StateType.SHOWING)

    def centre(self):
        """The middle of the widget, in screen coordinates."""
        from gi.repository import Atspi
        extents = self._accessible.get_extents(Atspi.CoordType.SCREEN)
        return extents.x + extents.width // 2, extents.y + extents.height // 2

    def __repr__(self):
        return f"Widget({self.role!r}, {self.name!r})"


class Accessibility:
    """The accessible tree of the process `pid`, over the session bus at `bus_address`."""

    def __init__(self, bus_address, pid):
        # libatspi reads the session bus address once, when it first connects.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus_address
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        self._atspi = Atspi
        self._pid = pid

    def _application(self):
        desktop = self._atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(index)
            try:
                if application is not None and application.get_process_id() == self._pid:
                    return application
            except Exception:  # an application that went away while the list was read
                continue
        return None

    def widgets(self):
        """Every showing widget of the process, depth first; empty before it is on the bus."""
        application = self._application()
        if application is None:
            return []
        found = []
        stack = [application]
        while stack:
            node = stack.pop()
            try:
                widget = Widget(node)
                if node is not application and widget.showing():
                    found.append(widget)
                children = [node.get_child_at_index(i) for i in range(node.get_child_count())]
            except Exception:  # a widget destroyed while the tree was walked
                continue
            stack.extend(child for child in reversed(children) if child is not None)
        return found

    def wait_widget(self, timeout, role, name=None, where=None):
        """Wait for a showing widget of `role` (and `name`, and for which where(widget) holds); return it."""
        def matching():
            for widget in self.widgets():
                if widget.role == role and (name is None or widget.name == name) and (where is None or where(widget)):
                    return widget
            return None
        return wait_for(matching, timeout,
                        lambda: f"a {role} {name or ''!r} (showing now: {[w for w in self.widgets() if w.name]})")
