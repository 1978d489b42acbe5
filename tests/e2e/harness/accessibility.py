"""What the shell's windows say to assistive technology: its AT-SPI tree, read as a screen reader would.

GTK publishes every widget's role, name, text and states on the accessibility bus, which is started on
demand on the test's own session bus. The tree is read by a helper process (this file run as a script),
so that the test's interpreter never binds itself to one test's bus. Needs at-spi2-core and
gir1.2-atspi-2.0.
"""

import json
import os
import subprocess
import sys
from dataclasses import dataclass

READ_TIMEOUT = 30


@dataclass(frozen=True)
class Node:
    role: str        # "menu item", "label", "text", ...
    name: str
    text: str        # the text a label or field holds ("" for others)
    sensitive: bool
    showing: bool
    path: tuple      # the names of the ancestors, from the application down


def read_tree(display, bus):
    """Every accessible object of every application on `bus` (a SessionBus), top down."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), **display.env(), **bus.env()}
    result = subprocess.run([sys.executable, os.path.abspath(__file__)], env=env, capture_output=True,
                            timeout=READ_TIMEOUT, check=True)
    return [Node(**{**entry, "path": tuple(entry["path"])}) for entry in json.loads(result.stdout)]


def wait_node(display, bus, timeout, what, **criteria):
    """Wait for accessible objects whose fields equal `criteria` (a value may be a predicate); return them."""
    from .waiting import wait_for  # not when run as the reading script

    def matching():
        try:
            nodes = read_tree(display, bus)
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired, ValueError):
            return None  # the bus or the application not answering yet
        return [node for node in nodes
                if all(value(getattr(node, key)) if callable(value) else getattr(node, key) == value
                       for key, value in criteria.items())]
    return wait_for(matching, timeout, what)


def _dump():
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    nodes = []

    def walk(node, path):
        role = node.get_role_name()
        name = node.get_name() or ""
        text = ""
        if role in ("label", "text", "entry"):
            text = Atspi.Text.get_text(node, 0, -1) or ""
        states = node.get_state_set()
        nodes.append({"role": role, "name": name, "text": text,
                      "sensitive": states.contains(Atspi.StateType.SENSITIVE),
                      "showing": states.contains(Atspi.StateType.SHOWING), "path": path})
        for index in range(node.get_child_count()):
            child = node.get_child_at_index(index)
            if child is not None:
                walk(child, path + [name])

    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None:
            walk(application, [])
    json.dump(nodes, sys.stdout)


if __name__ == "__main__":
    _dump()
