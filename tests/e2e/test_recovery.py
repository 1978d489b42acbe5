"""main's recovery: the branded page in place of a load that cannot reach the service (light and dark, a TLS
failure too), the service loading by itself once it answers or at once on Retry, and a page whose web process
is killed coming back, then, killed again within a minute, the card with its Reload button."""

import os
import signal
import socket
import ssl
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.listener import LoopbackListener  # noqa: E402
from harness.processes import web_processes  # noqa: E402
from harness.screenshot import screenshot  # noqa: E402
from harness.waiting import holds_for, wait_for  # noqa: E402
from product import BOOT_TIMEOUT, EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN  # noqa: E402

LIGHT_THEME = {"Net/ThemeName": "Adwaita"}
DARK_THEME = {"Net/ThemeName": "Adwaita-dark"}

# The recovery page's colours: the page around the card, the card, and the button at the card's foot.
LIGHT = {"page": (0xFA, 0xFA, 0xFA), "card": (0xF5, 0xF0, 0xE8), "button": (0x1F, 0x1A, 0x14)}
DARK = {"page": (0x11, 0x11, 0x11), "card": (0x1E, 0x1B, 0x17), "button": (0xF0, 0xEB, 0xE3)}
CARD_SIZE = (460, 420)

LONGEST_RETRY = 60
REVEALED_BY_TIMER = BOOT_TIMEOUT + LAUNCH_TIMEOUT
SERVICE_COLOUR = (0x2E, 0x7D, 0x32)
SERVICE_PAGE = (b"<!doctype html><html><head><meta charset=\"utf-8\"><title>service</title></head>"
                b"<body style=\"margin:0;background:#2E7D32\"></body></html>")


class LateService:
    """A loopback port that refuses (bound, not listening), or resets each request, until serve(); then every
    GET of any path gets SERVICE_PAGE. Requests are recorded as (monotonic time, request line, served)."""

    def __init__(self, reset_first=False, tls_context=None):
        self._listener = LoopbackListener(self._accepted, listening=bool(reset_first or tls_context))
        self.port = self._listener.port
        self._tls = tls_context
        self._serving = False
        self._lock = threading.Lock()
        self._requests = []
        self.handshakes = 0
        scheme = "https" if tls_context else "http"
        self.url = f"{scheme}://127.0.0.1:{self.port}/"

    def serve(self):
        with self._lock:
            self._serving = True
        if not self._listener.listening:
            self._listener.listen()

    @property
    def requests(self):
        with self._lock:
            return list(self._requests)

    def served(self):
        return [r for r in self.requests if r[2]]

    def stop(self):
        self._listener.stop()

    def _accepted(self, connection):
        threading.Thread(target=self._handle, args=(connection,), daemon=True).start()

    def _handle(self, connection):
        connection.settimeout(10)
        try:
            if self._tls:
                with self._lock:
                    self.handshakes += 1
                connection = self._tls.wrap_socket(connection, server_side=True)
            data = b""
            while b"\r\n\r\n" not in data:
                chunk = connection.recv(65536)
                if not chunk:
                    return
                data += chunk
            with self._lock:
                serving = self._serving
                self._requests.append((time.monotonic(), data.split(b"\r\n", 1)[0].decode("latin-1"), serving))
            if not serving:
                connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
                return
            connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                               b"Cache-Control: no-store\r\nConnection: close\r\n"
                               b"Content-Length: %d\r\n\r\n" % len(SERVICE_PAGE) + SERVICE_PAGE)
        except (OSError, ssl.SSLError):
            pass
        finally:
            connection.close()


def card_on_screen(image, window, colours):
    """Where the recovery card is in `window` (its left, top, bottom on screen), drawn in `colours`, or None.

    The card sits in the middle of the web view, below the menu bar: a column 20 px inside its left edge
    runs through nothing but card, and the page shows left of it."""
    centre_x = window.x + window.width // 2
    column = centre_x - CARD_SIZE[0] // 2 + 20
    run, longest, top = 0, 0, None
    for y in range(window.y, window.y + window.height):
        if image.pixel(column, y) == colours["card"]:
            run += 1
            if run > longest:
                longest, top = run, y - run + 1
        else:
            run = 0
    if longest < CARD_SIZE[1] - 40:
        return None
    middle = top + longest // 2
    if image.pixel(centre_x - CARD_SIZE[0] // 2 - 40, middle) != colours["page"]:
        return None
    return column - 20, top, top + longest


class HalfPageServer:
    """Answers every connection with 200, half of a page whose whole length it announced (enough to commit
    it), then a reset: a broken server. Records when each request's connection came (monotonic time)."""

    def __init__(self):
        self._listener = LoopbackListener(self._accepted, backlog=16)
        self.url = f"http://127.0.0.1:{self._listener.port}/"
        self._lock = threading.Lock()
        self._times = []

    def connections(self):
        with self._lock:
            return list(self._times)

    def _accepted(self, connection):
        # One thread a connection: one opened ahead of need, idle, must not hold back the next.
        threading.Thread(target=self._answer, args=(connection, time.monotonic()), daemon=True).start()

    def _answer(self, connection, arrived):
        body = SERVICE_PAGE + b"<!--" + b"x" * 65536 + b"-->"
        try:
            connection.settimeout(30)
            # A connection that carries no request is no try.
            if connection.recv(65536).startswith(b"GET "):
                with self._lock:
                    self._times.append(arrived)
                connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nCache-Control: no-store\r\n"
                                   + f"Content-Length: {len(body)}\r\n\r\n".encode() + body[:len(body) // 2])
                # A reset, not an orderly close.
                connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
        except OSError:
            pass
        connection.close()

    def stop(self):
        self._listener.stop()


class RecoveryTest(ShellTestCase):
    xsettings = LIGHT_THEME

    def wait_card(self, window, colours, what):
        return wait_for(lambda: card_on_screen(screenshot(self.display), window, colours), EVENT_TIMEOUT, what)

    def shows_service(self, window):
        return screenshot(self.display).pixel(window.x + 30, window.y + window.height - 30) == SERVICE_COLOUR

    def click_button(self, window, colours):
        """Clicks the card's button, found by its colour in the card's middle column."""
        image = screenshot(self.display)
        card = card_on_screen(image, window, colours)
        self.assertIsNotNone(card, "the recovery card is on screen")
        centre_x = window.x + window.width // 2
        # Left of the label, so that the button's own colour is what the column meets.
        column = centre_x - 55
        rows = [y for y in range(card[2] - 120, card[2]) if image.pixel(column, y) == colours["button"]]
        self.assertGreater(len(rows), 20, "the button at the card's foot")
        self.click_point(centre_x, (rows[0] + rows[-1]) // 2)

    def kill_main_web_process(self, shell):
        """SIGKILL to main's web process: once splash has gone, the only one."""
        processes = wait_for(lambda: (lambda found: found if len(found) == 1 else None)(web_processes(shell.pid)),
                             EVENT_TIMEOUT, "one web process (main's)")
        os.kill(processes[0], signal.SIGKILL)
        wait_for(lambda: processes[0] not in web_processes(shell.pid), EVENT_TIMEOUT, "the killed process to go")

    def test_nothing_listening_shows_the_page_light_and_dark_then_the_service_loads_by_itself(self):
        service = LateService()
        self.addCleanup(service.stop)
        shell = self.launch(service.url)
        # Neither the failed load nor the recovery page reveals main: the boot timer does.
        holds_for(lambda: not self.windows.find(viewable=True, **MAIN),
                  shell.started + BOOT_TIMEOUT - 1 - time.monotonic(), "main hidden until the boot timer")
        window = self.windows.wait_window(REVEALED_BY_TIMER, viewable=True, **MAIN)
        self.wait_card(window, LIGHT, "the recovery card, light")
        self.xsettings.set(DARK_THEME)
        self.wait_card(window, DARK, "the recovery card, dark")
        self.assertEqual(service.requests, [])

        service.serve()
        wait_for(service.served, LONGEST_RETRY + EVENT_TIMEOUT, "the service's page to be asked for again")
        wait_for(lambda: self.shows_service(window), EVENT_TIMEOUT, "the service's page in main")

    def test_a_page_cut_off_after_its_commit_is_retried_ever_later(self):
        server = HalfPageServer()
        self.addCleanup(server.stop)
        self.launch(server.url)
        times = wait_for(lambda: (lambda found: found if len(found) >= 4 else None)(server.connections()),
                         LONGEST_RETRY + EVENT_TIMEOUT, "four tries of the page")
        gaps = [later - earlier for earlier, later in zip(times, times[1:])]
        # Delays of 2, 4 and 8 s: the third try waits twice the first at least, however slow the machine. A
        # delay that starts again at each commit keeps them equal.
        self.assertGreater(gaps[2], 2 * gaps[0], f"the gaps between the tries: {gaps}")

    def test_retry_loads_the_service_at_once(self):
        service = LateService(reset_first=True)
        self.addCleanup(service.stop)
        self.launch(service.url)
        window = self.windows.wait_window(REVEALED_BY_TIMER, viewable=True, **MAIN)
        self.wait_card(window, LIGHT, "the recovery card for a reset connection")

        # Waits for a retry after which the next one is at least 16 s away (the delays double), so that
        # only the click can explain a request that comes well before it.
        def long_gap_ahead():
            times = [r[0] for r in service.requests]
            return len(times) >= 2 and times[-1] - times[-2] >= 8 and times[-1]
        last = wait_for(long_gap_ahead, LONGEST_RETRY + EVENT_TIMEOUT, "retries 8 s apart")
        gap = 2 * (last - [r[0] for r in service.requests][-2])
        self.wait_card(window, LIGHT, "the recovery card after that retry")
        service.serve()
        self.click_button(window, LIGHT)
        clicked = time.monotonic()
        served = wait_for(service.served, EVENT_TIMEOUT, "the request the click makes")
        self.assertLess(served[0][0], last + gap - 2,
                        f"served {served[0][0] - clicked:.1f} s after the click, before the next retry was due")
        wait_for(lambda: self.shows_service(window), EVENT_TIMEOUT, "the service's page in main")

    def test_an_untrusted_certificate_shows_the_page(self):
        certificate = os.path.join(self.workdir, "cert.pem")
        key = os.path.join(self.workdir, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", certificate],
                       check=True, capture_output=True, timeout=60)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        service = LateService(tls_context=context)
        self.addCleanup(service.stop)
        service.serve()
        self.launch(service.url)
        window = self.windows.wait_window(REVEALED_BY_TIMER, viewable=True, **MAIN)
        self.wait_card(window, LIGHT, "the recovery card for the TLS failure")
        self.assertGreater(service.handshakes, 0)
        self.assertEqual(service.requests, [], "no request went over the untrusted connection")

    def test_a_killed_page_comes_back_and_a_second_kill_shows_the_card(self):
        service = LateService()
        self.addCleanup(service.stop)
        service.serve()
        shell = self.launch(service.url)
        window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: self.shows_service(window), EVENT_TIMEOUT, "the service's page in main")
        self.assertEqual(len(service.served()), 1)

        self.kill_main_web_process(shell)
        wait_for(lambda: len(service.served()) == 2, EVENT_TIMEOUT, "the page asked for again")
        wait_for(lambda: self.shows_service(window), EVENT_TIMEOUT, "the service's page in main again")

        self.kill_main_web_process(shell)
        self.wait_card(window, LIGHT, "the card")
        holds_for(lambda: len(service.served()) == 2, 3, "no further reload after the second kill")
        self.assertTrue(shell.running())

        self.click_button(window, LIGHT)
        wait_for(lambda: len(service.served()) == 3, EVENT_TIMEOUT, "the page asked for by Reload")
        wait_for(lambda: self.shows_service(window), EVENT_TIMEOUT, "the service's page after Reload")


if __name__ == "__main__":
    main()
