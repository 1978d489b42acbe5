"""The shell's process tree, read from /proc: WebKit's helpers are children of the shell, or, when the web
process sandbox is on, further down under bubblewrap."""

import os


def _children(pid):
    found = []
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return found
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/children", encoding="ascii") as children:
                found.extend(int(word) for word in children.read().split())
        except OSError:
            continue
    return found


def _stat_fields(pid):
    """The fields of /proc/`pid`/stat after the program name, or None once it has gone."""
    try:
        with open(f"/proc/{pid}/stat", encoding="latin-1") as stat:
            text = stat.read()
    except OSError:
        return None
    return text[text.rindex(")") + 2:].split()


def identity(pid):
    """The start time of `pid`: a pid read twice with the same identity named the same process."""
    fields = _stat_fields(pid)
    return None if fields is None else int(fields[19])


def parent_of(pid):
    fields = _stat_fields(pid)
    return None if fields is None else int(fields[1])


def name_of(pid):
    """The program name of `pid` (cut to 15 bytes by the kernel), or None once it has gone."""
    try:
        with open(f"/proc/{pid}/stat", encoding="latin-1") as stat:
            text = stat.read()
    except OSError:
        return None
    if text[text.rindex(")") + 2] in "ZX":
        return None
    return text[text.index("(") + 1:text.rindex(")")]


def descendants(pid):
    """Every live process below `pid`, parents before their children."""
    found, pending = [], _children(pid)
    while pending:
        child = pending.pop(0)
        found.append(child)
        pending.extend(_children(child))
    return found


def web_processes(shell_pid):
    """The WebKitWebProcess processes the shell started, sandboxed or not."""
    return [pid for pid in descendants(shell_pid) if (name_of(pid) or "").startswith("WebKitWebProces")]

