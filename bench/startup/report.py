"""The benchmark's printed table: min, median and max of each figure per program, and the shell/reference
ratios taken pair by pair (run i of the shell against run i of the reference)."""

import statistics


def _spread(values):
    return statistics.median(values), min(values), max(values)


FIGURES = (
    # key, label, unit, scale, reference key for the ratio, bound on the ratio's median
    ("window_mapped", "exec to first window mapped (shell: splash)", "ms", 1000.0, "window_mapped", 1.10),
    ("page_loaded", "exec to page load beacon (shell: the reveal)", "ms", 1000.0, "page_loaded", 1.10),
    ("main_mapped", "exec to main mapped (reference: its window)", "ms", 1000.0, "page_loaded", None),
    ("pss", "PSS of the process tree, 3 s after the reveal", "MiB", 1 / 1024.0, "pss", 1.10),
)


def table(shell_runs, reference_runs):
    lines = [f"{'figure':<48}{'program':<12}{'median':>10}{'min':>10}{'max':>10}"]
    for key, label, unit, scale, reference_key, bound in FIGURES:
        shell = [getattr(run, key) for run in shell_runs]
        reference = [getattr(run, key) for run in reference_runs]
        for name, values, head in (("shell", shell, label), ("reference", reference, "")):
            median, low, high = (value * scale for value in _spread(values))
            lines.append(f"{head:<48}{name:<12}{median:>8.1f}{unit:>2}{low:>8.1f}{unit:>2}{high:>8.1f}{unit:>2}")
        against = [getattr(run, reference_key) for run in reference_runs]
        ratios = [s / r for s, r in zip(shell, against)]
        median, low, high = _spread(ratios)
        note = f"bound {bound:.2f}: {'met' if median <= bound else 'NOT MET'}" if bound else ""
        if reference_key != key:
            note = "against the reference's page load beacon"
        lines.append(f"{'':<48}{'ratio':<12}{median:>10.3f}{low:>10.3f}{high:>10.3f}  {note}")
    return "\n".join(lines)


def tree_summary(title, runs, moment):
    """Which process tree members were found at `moment` ("at_beacon" or "settled"), and in how many runs."""
    combinations = {}
    for run in runs:
        names = tuple(sorted(name for name, _ in getattr(run, moment)))
        combinations[names] = combinations.get(names, 0) + 1
    lines = []
    for names, count in sorted(combinations.items(), key=lambda item: -item[1]):
        counted = {}
        for name in names:
            counted[name] = counted.get(name, 0) + 1
        shown = ", ".join(name if n == 1 else f"{name} x{n}" for name, n in counted.items())
        lines.append(f"  {title:<10}{count}/{len(runs)} runs: {shown}")
    return lines


def last_tree(title, run):
    members = ", ".join(f"{name} {pss / 1024:.1f} MiB" for name, pss in run.settled)
    return f"  {title:<10}{members}"
