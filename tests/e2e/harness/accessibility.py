"""What the shell's windows say to assistive technology: its AT-SPI tree, read as a screen reader would.

GTK publishes every widget's role, name, text, states, value and place on the screen on the accessibility
bus, which is started on demand on the test's own session bus. The tree is read by a helper process (this
file run as a script), so that the test's interpreter never binds itself to one test's bus. Needs
at-spi2-core and gir1.2-atspi-2.0.
"""

import json
import os
import subprocess
import sys
from dataclasses import dataclass
from typing import Optional

READ_TIMEOUT = 30


@dataclass(frozen=True)
class Node:
    role: str        # "menu item", "label", "text", ...
    name: str
    text: str        # the text a label or field holds ("" for others)
    sensitive: bool
    showing: bool
    focused: bool    # holds the keyboard focus: keys typed now reach it
    path: tuple      # the names of the ancestors, from the application down
    pid: int         # the process of the application the object belongs to
    value: Optional[float]    # a progress bar's current value (0 to 1 for GTK's); None without one
    extents: Optional[tuple]  # (x, y, width, height) on the screen; None for an object without a place

    def centre(self):
        """The middle of the object, in screen coordinates."""
        x, y, width, height = self.extents
        return x + width // 2, y + height // 2


def read_tree(display, bus):
    """Every accessible object of every application on `bus` (a SessionBus), top down."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), **display.env(), **bus.env()}
    result = subprocess.run([sys.executable, os.path.abspath(__file__)], env=env, capture_output=True,
                            timeout=READ_TIMEOUT, check=True)
    return [Node(**{**entry, "path": tuple(entry["path"]),
                    "extents": None if entry["extents"] is None else tuple(entry["extents"])})
            for entry in json.loads(result.stdout)]


def wait_node(display, bus, timeout, what, **criteria):
    """Wait for accessible objects whose fields equal `criteria` (a value may be a predicate); return them,
    top down."""
    from .waiting import wait_for  # not when run as the reading script

    last_read = []

    def matching():
        try:
            nodes = read_tree(display, bus)
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired, ValueError):
            return None  # the bus or the application not answering yet
        last_read[:] = nodes
        return [node for node in nodes
                if all(value(getattr(node, key)) if callable(value) else getattr(node, key) == value
                       for key, value in criteria.items())]

    def described():
        showing = [(node.role, node.name) for node in last_read if node.showing and node.name]
        return f"{what() if callable(what) else what} (showing then: {showing})"
    return wait_for(matching, timeout, described)


def _dump():
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib

    nodes = []

    def walk(node, path, pid):
        try:
            role = node.get_role_name()
            name = node.get_name() or ""
            text = ""
            if role in ("label", "text", "entry"):
                text = Atspi.Text.get_text(node, 0, -1) or ""
            states = node.get_state_set()
            value_iface = node.get_value_iface()
            value = None if value_iface is None else value_iface.get_current_value()
            component = node.get_component_iface()
            extents = None if component is None else component.get_extents(Atspi.CoordType.SCREEN)
            children = [node.get_child_at_index(index) for index in range(node.get_child_count())]
        except GLib.Error:
            return  # an object destroyed while the tree was read, and with it its children
        nodes.append({"role": role, "name": name, "text": text,
                      "sensitive": states.contains(Atspi.StateType.SENSITIVE),
                      "showing": states.contains(Atspi.StateType.SHOWING),
                      "focused": states.contains(Atspi.StateType.FOCUSED), "path": path, "pid": pid,
                      "value": value, "extents": None if extents is None else
                      [extents.x, extents.y, extents.width, extents.height]})
        for child in children:
            if child is not None:
                walk(child, path + [name], pid)

    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is None:
            continue
        try:
            pid = application.get_process_id()
        except GLib.Error:
            continue  # an application that went away while the list was read
        walk(application, [], pid)
    json.dump(nodes, sys.stdout)


if __name__ == "__main__":
    _dump()
