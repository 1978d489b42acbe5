"""What the service stores (a cookie, a localStorage entry) is there again on the next launch with
the same user directories. The server keeps its port, so both launches see the same origin."""

import os
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

STORE_PAGE = page(f"""({REPORT_JS})({{
    launch: new URLSearchParams(location.search).get("launch"),
    cookie: document.cookie, stored: localStorage.getItem("entry")}});
  localStorage.setItem("entry", "kept");
  document.cookie = "script_cookie=2; max-age=86400; path=/";""")
SERVER_COOKIE = ("Set-Cookie", "server_cookie=1; Max-Age=86400; Path=/")

# Reports what the last launch left, then writes this launch's entry and says so.
WRITE_PAGE = page(f"""const report = ({REPORT_JS});
  const launch = new URLSearchParams(location.search).get("launch");
  report({{launch, stored: localStorage.getItem("entry")}}).then(() => {{
    localStorage.setItem("entry", "written by " + launch);
    report({{launch, written: true}});
  }});""")
# How long before the close request the page's last write is made.
WRITE_BEFORE_CLOSE = 0.05


def local_storage_on_disk(profile, server, key):
    """The value stored under `key` for the server's origin, read from WebKit's database file as it is on
    disk now (None when the file or the key is missing)."""
    path = os.path.join(profile.data_home, "marbleck-desktop", "localstorage",
                        f"http_{server.host}_{server.port}.localstorage")
    if not os.path.exists(path):
        return None
    database = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        row = database.execute("SELECT value FROM ItemTable WHERE key = ?", (key,)).fetchone()
    finally:
        database.close()
    return None if row is None else bytes(row[0]).decode("utf-16-le")


class LoadGenerator:
    """One busy loop per core this test may run on, until stop(), or until the test's process is gone."""

    def __init__(self):
        loop = f"import os\nwhile os.getppid() == {os.getpid()}: pass"
        self._loops = [subprocess.Popen([sys.executable, "-c", loop])
                       for _ in range(len(os.sched_getaffinity(0)))]

    def stop(self):
        for loop in self._loops:
            loop.kill()
            loop.wait()


def launch_and_close(case, server, launch, env=None):
    """One launch of the shell on STORE_PAGE: waits for the page's report and the reveal, then closes `main`
    and checks the exit status. Returns what the page reported."""
    shell = case.launch(server.url(f"/?launch={launch}"), name=f"launch{launch}", env=env)
    report = server.wait_report({"launch": launch}, LAUNCH_TIMEOUT)
    main = case.windows.wait_window(EVENT_TIMEOUT, viewable=True, **MAIN)
    wait_for(lambda: not case.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
    case.windows.request_close(main.id)
    case.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)
    return report.data


class PersistenceTest(ShellTestCase):
    def launch_and_quit(self, server, launch):
        return launch_and_close(self, server, launch)

    def test_cookie_and_local_storage_outlive_the_process(self):
        server = self.server()
        server.add("/", STORE_PAGE, headers=[SERVER_COOKIE])
        first = self.launch_and_quit(server, "1")
        self.assertEqual((first["cookie"], first["stored"]), ("server_cookie=1", None))

        server.add("/", STORE_PAGE)  # the second launch gets no cookie from the server
        second = self.launch_and_quit(server, "2")
        cookies = sorted(second["cookie"].split("; "))
        self.assertEqual(cookies, ["script_cookie=2", "server_cookie=1"])
        self.assertEqual(second["stored"], "kept")
        request = server.requests_for("/")[-1]
        self.assertEqual(sorted(request.headers.get("Cookie", "").split("; ")),
                         ["script_cookie=2", "server_cookie=1"])

    def test_a_write_just_before_the_close_is_on_disk_at_the_exit_on_a_busy_machine(self):
        server = self.server()
        server.add("/", WRITE_PAGE)
        load = LoadGenerator()
        self.addCleanup(load.stop)
        for launch in range(1, 6):
            name = str(launch)
            shell = self.launch(server.url(f"/?launch={name}"), name=f"launch{name}")
            report = server.wait_report(lambda data: data.get("launch") == name and "stored" in data, LAUNCH_TIMEOUT)
            if launch > 1:
                self.assertEqual(report.data["stored"], f"written by {launch - 1}")
            server.wait_report({"launch": name, "written": True}, LAUNCH_TIMEOUT)
            main_window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
            time.sleep(WRITE_BEFORE_CLOSE)  # the scenario's gap between the write and the close, not a wait
            self.windows.request_close(main_window.id)
            self.assertEqual(shell.wait_exit(LAUNCH_TIMEOUT), 0)
            self.assertEqual(local_storage_on_disk(self.profile, server, "entry"), f"written by {name}",
                             f"launch {name}: the write is on disk once the process has exited")
        load.stop()


if __name__ == "__main__":
    main()
