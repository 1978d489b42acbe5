"""One Marbleck per website-data folder: a second launch hands over to the first and ends with status 0."""

import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from boot_reveal import AFTER_THE_TIMER, skip_if_the_timer_may_have_fired  # noqa: E402
from harness.case import ShellTestCase, main, wayland  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.profile import Profile  # noqa: E402
from harness.server import Gate  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

ALREADY_RUNNING = "[marbleck-desktop] Marbleck is already running"
# Both limits of a quit (the page's answer, WebKit's writing) and a margin for a loaded machine.
QUIT_TIMEOUT = 5 + 5 + EVENT_TIMEOUT
# A page that the user has clicked, and that never answers once asked whether it may be left: it says so to
# /leaving first. WebKit asks no page that the user never used.
LEAVE_DIALOG = "Leave this page?"
CLICKS_JS = f'addEventListener("click", () => ({REPORT_JS})({{clicked: true}}));'
STUCK_ON_LEAVING_PAGE = page(
    f"""{CLICKS_JS}
  addEventListener("beforeunload", () => {{ navigator.sendBeacon("/leaving", "now"); for (;;) {{}} }});
  ({REPORT_JS})({{ready: true}});""",
    body='<div style="position:fixed;inset:0">page</div>')
# A clicked page with unsaved changes: leaving it asks the user.
UNSAVED_PAGE = page(
    f"""{CLICKS_JS}
  addEventListener("beforeunload", (event) => {{ event.preventDefault(); event.returnValue = "unsaved"; }});
  ({REPORT_JS})({{ready: true}});""",
    body='<div style="position:fixed;inset:0">page</div>')


class SingleInstanceTest(ShellTestCase):
    def revealed(self, env=None):
        server = self.server()
        server.add("/", page(body="service"))
        server.add("/second", page(body="second launch"))
        shell = self.launch(server.url("/"), env=env, name="first")
        main_window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        return server, shell, main_window

    def after_the_boot_timer(self, first, main_window):
        """Returns once the boot timer, which presents main again as a hand-over does, has fired: the user is
        in another window, and main is brought back to them (under Wayland it asks for attention, and the
        user then clicks it)."""
        self.windows.focus_other_window()
        skip_if_the_timer_may_have_fired(self, first.started, "leave main")
        if not wayland():
            wait_for(lambda: self.windows.focused() == main_window.id, AFTER_THE_TIMER,
                     "the boot timer to present main")
            return
        wait_for(lambda: self.windows.demands_attention(main_window.id), AFTER_THE_TIMER,
                 "the boot timer to present main")
        self.focus_window(main_window)
        wait_for(lambda: not self.windows.demands_attention(main_window.id), EVENT_TIMEOUT,
                 "main to stop asking for attention once it has the focus")

    def assert_alone(self, first):
        self.assertTrue(first.running())
        self.assertEqual(len(self.windows.find(**MAIN)), 1, "one main window on the screen")

    def test_a_second_launch_brings_main_to_the_front_and_ends(self):
        bus = self.session_bus()
        server, first, main_window = self.revealed(env=bus.env())
        self.after_the_boot_timer(first, main_window)
        self.windows.focus_other_window()
        # Started as from the dash: under Wayland with the token that the compositor gives its own launcher.
        second = self.launch(server.url("/second"), env={**bus.env(), **self.launcher_env()}, name="second")
        self.assertEqual(second.wait_exit(EVENT_TIMEOUT), 0)
        self.assertEqual(second.diagnostics(), [])
        wait_for(lambda: self.windows.focused() == main_window.id, EVENT_TIMEOUT, "main to take the focus")
        self.assertEqual(self.windows.toplevels()[-1].id, main_window.id, "main is on top")
        self.assertEqual(server.requests_for("/second"), [], "the second launch's URL is ignored")
        self.assert_alone(first)

    def test_before_the_reveal_the_boot_window_comes_to_the_front(self):
        bus = self.session_bus()
        server = self.server()
        server.add("/", page(body="service"), gate=Gate())  # never answers: main stays hidden
        first = self.launch(server.url("/"), env=bus.env(), name="first")
        splash = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **SPLASH)
        server.wait_request("/", EVENT_TIMEOUT)
        self.windows.focus_other_window()
        second = self.launch(server.url("/"), env={**bus.env(), **self.launcher_env()}, name="second")
        self.assertEqual(second.wait_exit(EVENT_TIMEOUT), 0)
        wait_for(lambda: self.windows.focused() == splash.id, EVENT_TIMEOUT, "splash to take the focus")
        # The boot timer reveals main: what was seen must come before it to be the hand-over's doing.
        skip_if_the_timer_may_have_fired(self, first.started, "hand over")
        self.assertEqual(self.windows.find(viewable=True, **MAIN), [], "main stays hidden until its reveal")
        self.assertEqual(len(server.requests_for("/")), 1, "the second launch loads nothing")

    def test_a_second_launch_from_a_terminal_makes_main_ask_for_attention(self):
        if not wayland():
            self.skipTest("without a window manager, X11 gives the focus to any window that asks for it "
                          "(test_a_second_launch_brings_main_to_the_front_and_ends)")
        bus = self.session_bus()
        server, first, main_window = self.revealed(env=bus.env())
        self.after_the_boot_timer(first, main_window)
        other = self.windows.focus_other_window()
        self.assertFalse(self.windows.demands_attention(main_window.id))
        # A terminal has no activation token to give: the compositor keeps the focus where the user put it,
        # and can only show that main asked for it.
        second = self.launch(server.url("/second"), env=bus.env(), name="second")
        self.assertEqual(second.wait_exit(EVENT_TIMEOUT), 0)
        wait_for(lambda: self.windows.demands_attention(main_window.id), EVENT_TIMEOUT,
                 "main to ask for the user's attention")
        self.assertTrue(self.windows.has_focus(other), "the focus stays in the other application")
        self.assert_alone(first)

    def used_page(self, server, body, env):
        """The first launch, showing `body`, clicked as a user starting to work in it."""
        server.add("/", body)
        first = self.launch(server.url("/"), env=env, name="first")
        main_window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        server.wait_report({"ready": True}, EVENT_TIMEOUT)
        self.click_point(main_window.x + main_window.width // 3, main_window.y + main_window.height // 3)
        server.wait_report({"clicked": True}, EVENT_TIMEOUT)
        return first, main_window

    def launch_while_the_first_quits(self, bus):
        """A second launch made while the first waits on a stuck page before it quits; `bus` or None."""
        env = bus.env() if bus else None
        server = self.server()
        gate = Gate()
        server.add("/second", page(body="second launch"), gate=gate)
        first, main_window = self.used_page(server, STUCK_ON_LEAVING_PAGE, env)
        self.windows.request_close(main_window.id)
        server.wait_request("/leaving", EVENT_TIMEOUT)
        self.assertTrue(first.running(), "the first is still quitting")

        second = self.launch(server.url("/second"), env=env, name="second")
        self.assertEqual(first.wait_exit(QUIT_TIMEOUT), 0)
        self.assertTrue(second.running(), "the second launch waited for the first to go")
        self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, pid=second.pid, **SPLASH)
        server.wait_request("/second", EVENT_TIMEOUT)
        gate.open()
        self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, pid=second.pid, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        self.assertEqual(second.diagnostics(), [])

        # It now holds the website data itself.
        third = self.launch(server.url("/second"), env=env, name="third")
        self.assertEqual(third.wait_exit(EVENT_TIMEOUT), 0)
        if bus:
            self.assertEqual(third.diagnostics(), [])
        else:
            self.assertEqual([line.startswith(ALREADY_RUNNING + ", ") for line in third.diagnostics()], [True])
        self.assertEqual(len(server.requests_for("/second")), 1, "the third launch loads nothing")
        self.assert_alone(second)

    def test_a_launch_while_the_first_quits_starts_once_it_has_gone(self):
        self.launch_while_the_first_quits(self.session_bus())

    def test_without_a_session_bus_a_launch_while_the_first_quits_still_starts_once_it_has_gone(self):
        self.launch_while_the_first_quits(None)

    def test_a_launch_while_the_user_is_asked_to_leave_ends_in_the_first_when_they_stay(self):
        bus = self.session_bus()
        server = self.server()
        server.add("/second", page(body="second launch"))
        first, main_window = self.used_page(server, UNSAVED_PAGE, bus.env())
        self.windows.request_close(main_window.id)
        dialog = self.windows.wait_window(EVENT_TIMEOUT, viewable=True, title=LEAVE_DIALOG)
        second = self.launch(server.url("/second"), env=bus.env(), name="second")
        self.press_keys("alt+s", window=dialog)
        self.assertEqual(second.wait_exit(EVENT_TIMEOUT), 0)
        self.assertEqual(second.diagnostics(), [])
        wait_for(lambda: self.windows.focused() == main_window.id, EVENT_TIMEOUT, "main to take the focus")
        self.assertEqual(server.requests_for("/second"), [], "the second launch's URL is ignored")
        self.assert_alone(first)

    def test_without_a_session_bus_a_second_launch_ends_with_one_line(self):
        server, first, _ = self.revealed()
        second = self.launch(server.url("/second"), name="second")
        self.assertEqual(second.wait_exit(EVENT_TIMEOUT), 0)
        lines = second.diagnostics()
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith(ALREADY_RUNNING + ", "), lines)
        self.assertEqual(server.requests_for("/second"), [])
        self.assert_alone(first)

    def test_a_start_url_that_does_not_parse_is_not_even_read(self):
        server, first, _ = self.revealed()
        second = self.launch("not a url", name="second")
        self.assertEqual(second.wait_exit(EVENT_TIMEOUT), 0)
        self.assertEqual([line.startswith(ALREADY_RUNNING) for line in second.diagnostics()], [True])

    def test_two_launches_at_once_never_both_run(self):
        server = self.server()
        server.add("/", page(body="service"))
        for round_number in range(3):
            with self.subTest(round=round_number):
                launches = [self.launch(server.url("/"), name=f"round{round_number}-{n}") for n in range(2)]
                ended = wait_for(lambda: [s for s in launches if not s.running()], LAUNCH_TIMEOUT,
                                 "one of the two launches to end")
                self.assertEqual(len(ended), 1)
                self.assertEqual(ended[0].wait_exit(0), 0)
                running = next(s for s in launches if s.running())
                main_window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
                self.assertEqual(main_window.pid, running.pid)
                self.windows.request_close(main_window.id)
                self.assertEqual(running.wait_exit(EVENT_TIMEOUT), 0)

    def test_a_crash_leaves_no_lock_behind(self):
        server, first, _ = self.revealed()
        os.killpg(first.pid, signal.SIGKILL)
        first.wait_exit(EVENT_TIMEOUT)
        wait_for(lambda: not self.windows.find(**MAIN), EVENT_TIMEOUT, "the crashed main window to go")
        again = self.launch(server.url("/"), name="again")
        main_window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        self.assertEqual(main_window.pid, again.pid)
        self.assertEqual(again.diagnostics(), [])

    def test_a_lock_that_cannot_be_taken_gets_one_line_and_no_window(self):
        data = os.path.join(self.profile.data_home, "marbleck-desktop")
        target = os.path.join(self.workdir, "made-through-the-link")
        cases = {
            "the lock is a folder": lambda lock: os.makedirs(lock),
            "the lock is a dangling link": lambda lock: os.symlink(target, lock),
        }
        for name, make in cases.items():
            with self.subTest(name):
                os.makedirs(data, exist_ok=True)
                lock = os.path.join(data, "instance.lock")
                make(lock)
                server = self.server()
                server.add("/", page(body="service"))
                shell = self.launch(server.url("/"), name=name)
                self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 1)
                lines = shell.diagnostics()
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith(
                    "[marbleck-desktop] cannot tell whether Marbleck is already running on its website data, so "
                    f"it does not start: cannot open {lock}: "), lines)
                self.assertEqual(self.windows.find(**MAIN), [])
                self.assertEqual(server.requests_for("/"), [])
                self.assertFalse(os.path.lexists(target), "nothing made where the link points")
                (os.rmdir if os.path.isdir(lock) and not os.path.islink(lock) else os.remove)(lock)

    def test_other_website_data_runs_beside(self):
        server, first, _ = self.revealed()
        other = self.launch(server.url("/second"), profile=Profile(os.path.join(self.workdir, "other")),
                            name="other")
        server.wait_request("/second", LAUNCH_TIMEOUT)
        wait_for(lambda: len(self.windows.find(viewable=True, **MAIN)) == 2, LAUNCH_TIMEOUT, "a second main window")
        self.assertTrue(first.running() and other.running())


if __name__ == "__main__":
    main()
