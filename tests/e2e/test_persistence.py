"""What the service stores (a cookie, a localStorage entry) is there again on the next launch with
the same user directories. The server keeps its port, so both launches see the same origin."""

import os
import sys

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


if __name__ == "__main__":
    main()
