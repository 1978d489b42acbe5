"""A loopback HTTP server whose routes a test defines, and which records what reaches it.

Every request is recorded (method, path, Host header, headers, body, arrival time). Test pages tell
the test what they observe by sending JSON to /report: a POST body, or a GET with ?data=<json> (an
image beacon). A route can hold its response open until a Gate opens (or forever), answer slowly,
and set cookies through its headers.
"""

import gzip
import http.server
import json
import select
import threading
import time
import urllib.parse
from dataclasses import dataclass

from .waiting import wait_for

REPORT_PATH = "/report"


@dataclass(frozen=True)
class Request:
    method: str
    path: str          # with the query, as sent
    host: str          # the Host header
    headers: dict
    body: bytes
    time: float        # time.monotonic() at arrival

    @property
    def route(self):
        """The path without its query."""
        return urllib.parse.urlsplit(self.path).path


@dataclass(frozen=True)
class Report:
    data: object       # the decoded JSON
    host: str          # the Host header it came with
    time: float


class Gate:
    """Holds the responses of the routes given it until open() is called (never, if a test wants)."""

    def __init__(self):
        self._event = threading.Event()

    def open(self):
        self._event.set()

    def wait(self, closing):
        while not self._event.is_set() and not closing.is_set():
            self._event.wait(0.1)
        return self._event.is_set()


# The size of each chunk of a chunked body (the last one may be shorter).
CHUNK = 16384


@dataclass
class Route:
    body: bytes
    content_type: str = "text/html; charset=utf-8"
    status: int = 200
    headers: tuple = ()
    gate: Gate = None      # hold the response back until the gate opens
    head: bytes = b""      # if given, the headers and this much are sent first; only `body` waits
    delay: float = 0.0     # seconds to wait before answering at all
    drop: bool = False     # with head: the connection closes after it, and the rest is never sent
    hold: bool = False     # with head: nothing more is sent until the client closes the connection
    chunked: bool = False  # sent with Transfer-Encoding: chunked and no length (head and body as one)
    gzip: bool = False     # head and body are one gzip stream, announced with Content-Encoding: gzip
    cut_at: int = None     # chunked: the connection closes after this many bytes of the body as sent


def _matches(data, expected):
    if callable(expected):
        return expected(data)
    return isinstance(data, dict) and all(data.get(key) == value for key, value in expected.items())


class TestServer:
    """ThreadingHTTPServer on `host` (a 127.0.0.0/8 address), port 0.

    add() defines a route; url() names it, optionally under another host name for the same server
    ("localhost" for 127.0.0.1). stop() ends the server, releasing every held response.
    """

    def __init__(self, host="127.0.0.1"):
        self._routes = {}
        self._requests = []
        self._reports = []
        self._closed = []
        self._lock = threading.Lock()
        self._closing = threading.Event()
        self._httpd = http.server.ThreadingHTTPServer((host, 0), self._handler_class())
        self._httpd.daemon_threads = True
        self._httpd.block_on_close = False
        self.host = host
        self.port = self._httpd.server_address[1]
        self._thread = threading.Thread(target=self._httpd.serve_forever, args=(0.05,), daemon=True)
        self._thread.start()

    def url(self, path="/", host=None, scheme="http"):
        return f"{scheme}://{host or self.host}:{self.port}{path}"

    def add(self, path, body, **options):
        """Serve `body` (str or bytes) at `path` (query ignored); options are Route's fields."""
        if isinstance(body, str):
            body = body.encode("utf-8")
        if isinstance(options.get("head"), str):
            options["head"] = options["head"].encode("utf-8")
        route = Route(body=body, **options)
        with self._lock:
            self._routes[path] = route
        return route

    @property
    def requests(self):
        with self._lock:
            return list(self._requests)

    def requests_for(self, path):
        return [r for r in self.requests if r.route == path]

    def reports(self, expected=None):
        """Reports received so far, or those whose data matches `expected` (a dict subset or a predicate)."""
        with self._lock:
            reports = list(self._reports)
        return [r for r in reports if expected is None or _matches(r.data, expected)]

    def wait_request(self, path, timeout, count=1):
        """Wait until `path` (query ignored) has been requested `count` times; return those requests."""
        return wait_for(lambda: len(self.requests_for(path)) >= count and self.requests_for(path),
                        timeout, f"{count} request(s) of {path} at {self.host}:{self.port}")

    def wait_report(self, expected, timeout):
        """Wait for a report matching `expected` (a dict subset or a predicate); return the first one."""
        found = wait_for(lambda: self.reports(expected), timeout,
                         f"a report matching {expected!r} at {self.host}:{self.port}")
        return found[0]

    def wait_closed(self, path, timeout):
        """Wait until the client has closed the connection of a `hold` route at `path`."""
        wait_for(lambda: self._closed_paths().count(path), timeout,
                 f"the client to close the connection of {path} at {self.host}:{self.port}")

    def _closed_paths(self):
        with self._lock:
            return list(self._closed)

    def stop(self):
        self._closing.set()
        self._httpd.shutdown()
        self._httpd.server_close()

    def _record(self, request):
        with self._lock:
            self._requests.append(request)
            route = self._routes.get(request.route)
        return route

    def _add_report(self, report):
        with self._lock:
            self._reports.append(report)

    def _handler_class(self):
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def _read_body(self):
                length = int(self.headers.get("Content-Length") or 0)
                return self.rfile.read(length) if length else b""

            def _handle(self):
                request = Request(self.command, self.path, self.headers.get("Host", ""),
                                  dict(self.headers.items()), self._read_body(), time.monotonic())
                route = server._record(request)
                if request.route == REPORT_PATH:
                    self._report(request)
                elif route is None:
                    self._send(404, "text/plain", b"not found\n")
                elif route.hold:
                    self._hold(route, request.route)
                else:
                    self._serve(route)

            def _report(self, request):
                if self.command == "OPTIONS":
                    self._send(204, "text/plain", b"")
                    return
                text = request.body.decode("utf-8", "replace")
                if self.command == "GET":
                    query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
                    text = query.get("data", [""])[0]
                try:
                    data = json.loads(text)
                except ValueError:
                    data = {"unparsable_report": text}
                server._add_report(Report(data, request.host, request.time))
                # A 1x1 GIF, so that an image beacon's onload fires.
                self._send(200, "image/gif",
                           b"GIF89a\x01\x00\x01\x00\x00\x00\x00;")

            def _send_head(self, status, content_type, length, headers=()):
                self.send_response(status)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(length))
                self.send_header("Cache-Control", "no-store")
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Access-Control-Allow-Headers", "*")
                for name, value in headers:
                    self.send_header(name, value)
                self.end_headers()

            def _send(self, status, content_type, body, headers=()):
                self._send_head(status, content_type, len(body), headers)
                self.wfile.write(body)

            def _hold(self, route, path):
                self._send_head(route.status, route.content_type, len(route.head) + len(route.body),
                                route.headers)
                self.wfile.write(route.head)
                self.wfile.flush()
                while not server._closing.is_set():
                    readable, _, _ = select.select([self.connection], [], [], 0.1)
                    if not readable:
                        continue
                    try:
                        if self.connection.recv(4096):
                            continue
                    except OSError:
                        pass
                    with server._lock:
                        server._closed.append(path)
                    break
                self.close_connection = True

            def _serve(self, route):
                if route.delay and server._closing.wait(route.delay):
                    return
                if route.chunked:
                    self._serve_chunked(route)
                    return
                if route.gate is None and not route.drop:
                    self._send(route.status, route.content_type, route.body, route.headers)
                    return
                if not route.head:
                    # Nothing at all until the gate opens: the response has not even begun.
                    if route.gate.wait(server._closing):
                        self._send(route.status, route.content_type, route.body, route.headers)
                    return
                # The whole length is announced, so the document cannot finish before the rest arrives.
                self._send_head(route.status, route.content_type, len(route.head) + len(route.body),
                                route.headers)
                self.wfile.write(route.head)
                if route.drop:
                    self.wfile.flush()
                    self.close_connection = True
                    return
                if route.gate.wait(server._closing):
                    self.wfile.write(route.body)

            def _serve_chunked(self, route):
                data = route.head + route.body
                headers = tuple(route.headers)
                if route.gzip:
                    data = gzip.compress(data)
                    headers += (("Content-Encoding", "gzip"),)
                self.send_response(route.status)
                self.send_header("Content-Type", route.content_type)
                self.send_header("Transfer-Encoding", "chunked")
                self.send_header("Cache-Control", "no-store")
                for name, value in headers:
                    self.send_header(name, value)
                self.end_headers()
                sent = b"".join(b"%x\r\n%s\r\n" % (len(data[at:at + CHUNK]), data[at:at + CHUNK])
                                for at in range(0, len(data), CHUNK)) + b"0\r\n\r\n"
                self.wfile.write(sent if route.cut_at is None else sent[:route.cut_at])
                if route.cut_at is not None:
                    self.wfile.flush()
                    self.close_connection = True

            do_GET = do_POST = do_OPTIONS = do_HEAD = _handle

        return Handler
