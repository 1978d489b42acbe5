"""The benchmark's printed table: min, median and max of each figure per program, and the shell/reference
ratios taken pair by pair (run i of the shell against run i of the reference)."""

import collections
import statistics

# One process of a launched program's tree: executable name, PSS and private memory in KiB, pid and start time (clock ticks).
Member = collections.namedtuple("Member", "name pss private pid start")
WEB_PROCESS = "WebKitWebProcess"


def _spread(values):
    return statistics.median(values), min(values), max(values)


FIGURES = (
    # key, label, unit, scale, reference key for the ratio, bound on the ratio's median
    ("navigation", "exec to navigation start (page's first GET)", "ms", 1000.0, "navigation", 1.05),
    ("window_mapped", "exec to first window mapped (shell: splash)", "ms", 1000.0, "window_mapped", 1.10),
    ("page_loaded", "exec to page load beacon (shell: the reveal)", "ms", 1000.0, "page_loaded", 1.10),
    ("main_mapped", "exec to main mapped (reference: its window)", "ms", 1000.0, "page_loaded", None),
    ("pixels", "exec to the page's pixels on screen", "ms", 1000.0, "pixels", 1.05),
    ("own_pss", "PSS of the program's own process, same moment", "MiB", 1 / 1024.0, "own_pss", None),
    ("pss", "PSS of the process tree, {settle:g} s after reveal", "MiB", 1 / 1024.0, "pss", 1.10),
    ("private", "private memory (USS) of the tree, same moment", "MiB", 1 / 1024.0, "private", None),
)


def table(runs, settle):
    """`runs`: {program: [Run]}, the reference last; every other program is a shell build."""
    shells = [name for name in runs if name != "reference"]
    lines = [f"{'figure':<48}{'program':<16}{'median':>10}{'min':>10}{'max':>10}"]
    for key, label, unit, scale, reference_key, bound in FIGURES:
        head = label.format(settle=settle)
        for name in runs:
            median, low, high = (value * scale for value in _spread([getattr(run, key) for run in runs[name]]))
            lines.append(f"{head:<48}{name:<16}{median:>8.1f}{unit:>2}{low:>8.1f}{unit:>2}{high:>8.1f}{unit:>2}")
            head = ""
        against = [getattr(run, reference_key) for run in runs["reference"]]
        for name in shells:
            ratios = [getattr(run, key) / r for run, r in zip(runs[name], against)]
            median, low, high = _spread(ratios)
            note = f"bound {bound:.2f}: {'met' if median <= bound else 'NOT MET'}" if bound else ""
            if reference_key != key:
                note = "against the reference's page load beacon"
            label = "ratio" if len(shells) == 1 else f"ratio {name}"
            lines.append(f"{'':<48}{label:<16}{median:>10.3f}{low:>10.3f}{high:>10.3f}  {note}")
    return "\n".join(lines)


def tree_summary(title, runs, moment):
    """Which process tree members were found at `moment` ("at_beacon" or "settled"), and in how many runs."""
    combinations = {}
    for run in runs:
        names = tuple(sorted(member.name for member in getattr(run, moment)))
        combinations[names] = combinations.get(names, 0) + 1
    lines = []
    for names, count in sorted(combinations.items(), key=lambda item: -item[1]):
        counted = {}
        for name in names:
            counted[name] = counted.get(name, 0) + 1
        shown = ", ".join(name if n == 1 else f"{name} x{n}" for name, n in counted.items())
        lines.append(f"  {title:<10}{count}/{len(runs)} runs: {shown}")
    return lines


def first_web_process_gone(title, runs):
    """Whether the shell's first web process, `splash`'s (its load starts before `main`'s), has ended by the
    time PSS is read, while a later one, `main`'s, lives on."""
    gone = 0
    for run in runs:
        started = sorted((m for m in run.at_beacon if m.name == WEB_PROCESS), key=lambda m: (m.start, m.pid))
        alive = {(m.pid, m.start) for m in run.settled if m.name == WEB_PROCESS}
        if len(started) >= 2 and (started[0].pid, started[0].start) not in alive and alive:
            gone += 1
    return f"  {title:<10}first web process (splash's) gone after the reveal, a later one alive: {gone}/{len(runs)} runs"


def last_tree(title, run):
    members = ", ".join(f"{m.name} {m.pss / 1024:.1f} MiB (private {m.private / 1024:.1f})" for m in run.settled)
    return f"  {title:<10}{members}"
