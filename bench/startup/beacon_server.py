"""A loopback HTTP server on a port of the kernel's choice: serves the test page and time-stamps its beacons."""

import http.server
import threading
import time
import urllib.parse


class BeaconServer:
    """GET serves `files` ({path: (content type, bytes)}, "/" meaning "/index.html"); POST /beacon?run=ID
    records the arrival time of run ID's first beacon."""

    def __init__(self, files):
        self._files = files
        self._beacons = {}
        self.requests = []  # (arrival time, method, path) of every request, for a look at one run
        self._arrived = threading.Condition()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                server.requests.append((time.monotonic(), "GET", self.path))
                path = urllib.parse.urlsplit(self.path).path
                found = server._files.get("/index.html" if path == "/" else path)
                if found is None:
                    self.send_error(404)
                    return
                kind, body = found
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(body)

            def do_POST(self):
                now = time.monotonic()
                server.requests.append((now, "POST", self.path))
                parts = urllib.parse.urlsplit(self.path)
                length = int(self.headers.get("Content-Length") or 0)
                if length:
                    self.rfile.read(length)
                run = urllib.parse.parse_qs(parts.query).get("run", [None])[0]
                if parts.path == "/beacon" and run is not None:
                    with server._arrived:
                        server._beacons.setdefault(run, now)
                        server._arrived.notify_all()
                self.send_response(204)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._httpd.daemon_threads = True
        self.port = self._httpd.server_address[1]
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    def url(self, run):
        return f"http://127.0.0.1:{self.port}/?run={run}"

    def wait_beacon(self, run, deadline):
        """The arrival time of run's beacon, or None when deadline (time.monotonic()) passes first."""
        with self._arrived:
            while run not in self._beacons:
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    return None
                self._arrived.wait(remaining)
            return self._beacons[run]

    def first_page_request(self, run):
        """The arrival time of the first GET of run's page, the moment its navigation reached the network."""
        query = f"/?run={run}"
        return next((at for at, method, path in list(self.requests) if method == "GET" and path == query), None)

    def stop(self):
        self._httpd.shutdown()
        self._httpd.server_close()
