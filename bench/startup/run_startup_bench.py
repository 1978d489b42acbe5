#!/usr/bin/python3
"""Start-up benchmark: marbleck-desktop against a minimal WebKitGTK window, alternately, in one run.

For every launch it measures exec to the page's first request (its navigation start), to the first window
mapped, to the test page's load beacon, to `main` mapped, to the first screenshot of the shown window in
which the page's own content shows, and the PSS of the program's own process and of its whole tree some
seconds after the reveal; then prints min, median and max per program and the shell/reference ratios pair
by pair.

Environment policy: every launch, of either program, gets fresh, empty HOME and XDG directories, so both
start with cold website-data and cache folders, and neither sees a session bus (DBUS_SESSION_BUS_ADDRESS
names a socket that does not exist, as under the end-to-end tests). There is no window manager and no
compositor on the display.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "page"))
# The private Xvfb comes from the end-to-end harness, so both measure on the same display setup.
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

import beacon_server  # noqa: E402
import generate  # noqa: E402
import map_watch  # noqa: E402
import pixel_watch  # noqa: E402
import process_tree  # noqa: E402
import report  # noqa: E402
from harness.display import Display  # noqa: E402

MAIN_MIN_WIDTH = 1024  # `main` may not be narrower; the 420-point `splash` always is


class Run:
    def __init__(self, navigation, window_mapped, page_loaded, main_mapped, pixels, at_beacon, settled, pid):
        self.navigation = navigation
        self.pixels = pixels
        self.own_pss = sum(member.pss for member in settled if member.pid == pid)
        self.window_mapped = window_mapped
        self.page_loaded = page_loaded
        self.main_mapped = main_mapped
        self.pss = sum(member.pss for member in settled)
        self.private = sum(member.private for member in settled)
        self.at_beacon = at_beacon  # [report.Member] when the beacon arrived
        self.settled = settled  # [report.Member] `settle` seconds after the reveal


class Bench:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.xvfb = Display(work)
        self.watch = map_watch.MapWatch(self.xvfb.name)
        self.pixels = pixel_watch.PixelWatch(self.xvfb.name)
        self.server = beacon_server.BeaconServer(generate.page_files())
        self.launches = 0

    def stop(self):
        self.server.stop()
        self.xvfb.stop()

    def environment(self, root, extra):
        home = os.path.join(root, "home")
        runtime = os.path.join(root, "runtime")
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "DISPLAY": self.xvfb.name,
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(runtime, "no-bus"),
        }
        for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
            os.makedirs(env[name])
        os.makedirs(runtime, mode=0o700)
        env.update(extra)
        return env

    def launch(self, program, binary):
        """One launch of `program`: "reference", or the name of a shell build (`binary`)."""
        self.launches += 1
        run_id = str(self.launches)
        root = os.path.join(self.work, f"{program}-{run_id}")
        url = self.server.url(run_id)
        if program != "reference":
            argv = [binary]
            env = self.environment(root, {"MARBLECK_DESKTOP_URL": url})
        else:
            argv = [self.args.reference, url]
            env = self.environment(root, dict(self.args.reference_env))
        with open(root + ".stdout", "wb") as out, open(root + ".stderr", "wb") as err:
            started = time.monotonic()
            process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                       start_new_session=True)
        try:
            return self._measure(program, process, started, run_id, root)
        finally:
            process_tree.end_tree(process)
            shutil.rmtree(root, ignore_errors=True)

    def _measure(self, program, process, started, run_id, root):
        deadline = started + self.args.timeout

        def failed(what):
            with open(root + ".stderr", "rb") as err:
                tail = err.read().decode("utf-8", "replace")[-2000:]
            return RuntimeError(f"{program} run {run_id}: no {what} within {self.args.timeout:g} s; "
                                f"exit status {process.poll()}; stderr:\n{tail}")

        first = self.watch.wait(lambda: self.watch.maps_since(started)[:1], deadline)
        if not first:
            raise failed("window mapped")
        beacon = self.server.wait_beacon(run_id, deadline)
        if beacon is None:
            raise failed("load beacon")
        at_beacon = self._tree(process.pid)
        if program != "reference":
            main = self.watch.wait(
                lambda: [m for m in self.watch.maps_since(started) if m.width >= MAIN_MIN_WIDTH][:1], deadline)
            if not main:
                raise failed("`main` mapped")
            main_at = main[0].at
            shown_window = main[0].window
            reveal = main_at
        else:
            main_at = first[0].at
            shown_window = first[0].window
            reveal = max(beacon, main_at)
        pixels = self.pixels.wait_page(shown_window, deadline)
        if pixels is None:
            raise failed("page content on screen")
        navigation = self.server.first_page_request(run_id)
        time.sleep(max(0.0, reveal + self.args.settle - time.monotonic()))
        settled = self._tree(process.pid)
        if process.poll() is not None:
            raise RuntimeError(f"{program} run {run_id} exited early with status {process.poll()}")
        return Run(navigation - started, first[0].at - started, beacon - started, main_at - started,
                   pixels - started, at_beacon, settled, process.pid)

    @staticmethod
    def _tree(pid):
        found = []
        for member, start in process_tree.members(pid):
            memory = process_tree.memory_kib(member)
            if memory is not None:
                found.append(report.Member(process_tree.name_of(member), *memory, member, start))
        return found


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--shell", required=True, help="the marbleck-desktop binary")
    parser.add_argument("--reference", required=True, help="the startup_reference binary")
    parser.add_argument("--runs", type=int, default=9, help="counted launches of each program (default 9)")
    parser.add_argument("--warmup", type=int, default=1, help="uncounted launches of each first (default 1)")
    parser.add_argument("--settle", type=float, default=3.0, help="seconds after the reveal to read PSS")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds a launch may take to show its page")
    parser.add_argument("--also", action="append", default=[], metavar="NAME=PATH",
                        type=lambda text: tuple(text.split("=", 1)),
                        help="another shell build launched in the same alternation, e.g. before=old/binary")
    parser.add_argument("--reference-env", action="append", default=[], metavar="NAME=VALUE",
                        type=lambda text: tuple(text.split("=", 1)),
                        help="an extra variable for the reference's launches (repeatable)")
    args = parser.parse_args()
    if any(len(also) != 2 or also[0] in ("shell", "reference") for also in args.also):
        parser.error("--also takes NAME=PATH, with a NAME other than shell or reference")
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    return args


def webkit_version():
    try:
        return subprocess.run(["pkg-config", "--modversion", "webkit2gtk-4.1"], capture_output=True,
                              text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def main():
    args = parse_args()
    page_bytes = sum(len(body) for _, body in generate.page_files().values())
    work = tempfile.mkdtemp(prefix="marbleck-bench-")
    bench = Bench(args, work)
    programs = [("shell", args.shell), *args.also, ("reference", args.reference)]
    runs = {name: [] for name, _ in programs}
    load_before = os.getloadavg()[0]
    try:
        for index in range(args.warmup + args.runs):
            for name, binary in programs:
                run = bench.launch(name, binary)
                if index >= args.warmup:
                    runs[name].append(run)
            print(f"  pair {index + 1}/{args.warmup + args.runs}{' (warm-up)' if index < args.warmup else ''}",
                  file=sys.stderr)
    finally:
        bench.stop()
        shutil.rmtree(work, ignore_errors=True)
    load_after = os.getloadavg()[0]

    print(f"cores: {os.cpu_count()} ({len(os.sched_getaffinity(0))} usable); load average {load_before:.1f} "
          f"before, {load_after:.1f} after; WebKitGTK {webkit_version()}")
    print(f"runs: {args.runs} counted of each, alternating {', '.join(name for name, _ in programs)}, after {args.warmup} warm-up "
          f"pair(s); test page {page_bytes / 1024:.0f} KiB; fresh HOME and XDG dirs per launch for both")
    if args.reference_env:
        print("reference environment: " + " ".join(f"{name}={value}" for name, value in args.reference_env))
    print()
    print(report.table(runs, args.settle))
    print()
    for moment, title in (("at_beacon", "at the load beacon"), ("settled", f"{args.settle:g} s after the reveal")):
        print(f"process tree {title}:")
        for name, _ in programs:
            print("\n".join(report.tree_summary(name, runs[name], moment)))
    for name, _ in programs[:-1]:
        print(report.first_web_process_gone(name, runs[name]))
    print("last run's members and their PSS:")
    for name, _ in programs:
        print(report.last_tree(name, runs[name][-1]))


if __name__ == "__main__":
    main()
