"""A launched program's whole process tree as /proc shows it: members, their PSS, and their end."""

import os
import signal
import time


def _stat(pid):
    """(parent pid, start time) of pid, or None once it is gone (a zombie counts as gone)."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat:
            text = stat.read().decode("utf-8", "replace")
    except OSError:
        return None
    fields = text[text.rindex(")") + 2:].split()  # the command name may hold spaces and parentheses
    if fields[0] == "Z":
        return None
    return int(fields[1]), int(fields[19])


def members(root):
    """Root and all its descendants, each as (pid, start time), parents before children."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = _stat(int(entry))
            if stat is not None:
                parents[int(entry)] = stat
    if root not in parents:
        return []
    found = [(root, parents[root][1])]
    index = 0
    while index < len(found):
        pid = found[index][0]
        found.extend((child, start) for child, (parent, start) in sorted(parents.items()) if parent == pid)
        index += 1
    return found


def name_of(pid):
    """The executable's base name (WebKitWebProcess, WebKitNetworkProcess, ...)."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            argv0 = cmdline.read().split(b"\0", 1)[0].decode("utf-8", "replace")
    except OSError:
        return "?"
    return os.path.basename(argv0) or "?"


def memory_kib(pid):
    """(PSS, private) in KiB from smaps_rollup, or None when the process is gone. PSS shares each page among
    every process mapping it, so it falls when other programs map the same libraries; private memory (USS)
    does not depend on what else runs on the machine."""
    values = {}
    try:
        with open(f"/proc/{pid}/smaps_rollup", "rb") as rollup:
            for line in rollup:
                name, _, rest = line.partition(b":")
                if name in (b"Pss", b"Private_Clean", b"Private_Dirty"):
                    values[name] = int(rest.split()[0])
    except OSError:
        return None
    if b"Pss" not in values:
        return None
    return values[b"Pss"], values.get(b"Private_Clean", 0) + values.get(b"Private_Dirty", 0)


def end_tree(process, grace=5.0):
    """Ends a Popen'd program and every descendant it left: SIGTERM to the program, then SIGKILL to each
    member still alive, by pid and only while its start time still matches the member that was found."""
    tree = members(process.pid)
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except Exception:
            process.kill()
            process.wait()
    deadline = time.monotonic() + grace
    for pid, start in tree[1:]:
        while _matches(pid, start) and time.monotonic() < deadline:
            time.sleep(0.02)
        if _matches(pid, start):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
    for pid, start in tree[1:]:
        while _matches(pid, start):
            time.sleep(0.02)


def _matches(pid, start):
    stat = _stat(pid)
    return stat is not None and stat[1] == start
