"""A recording HTTP proxy on loopback: it notes every request aimed at it and refuses each with 502.

Pointing a program's http_proxy/https_proxy at it shows which remote addresses the program tried
to reach, without any network: an https URL arrives as "CONNECT host:443".
"""

import http.server
import threading
import time
from dataclasses import dataclass

from .waiting import wait_for


@dataclass(frozen=True)
class ProxyRequest:
    method: str     # "CONNECT" for https, the HTTP method otherwise
    target: str     # "host:port" for CONNECT, the absolute URL otherwise
    time: float


class ConnectProxy:
    """ThreadingHTTPServer on 127.0.0.1 port 0; `url` is the value for http_proxy/https_proxy."""

    def __init__(self):
        self._requests = []
        self._lock = threading.Lock()
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def _refuse(self):
                with proxy._lock:
                    proxy._requests.append(ProxyRequest(self.command, self.path, time.monotonic()))
                self.send_response(502)
                self.send_header("Content-Length", "0")
                self.send_header("Connection", "close")
                self.end_headers()

            do_CONNECT = do_GET = do_POST = do_HEAD = _refuse

        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._httpd.daemon_threads = True
        self._httpd.block_on_close = False
        self.url = f"http://127.0.0.1:{self._httpd.server_address[1]}"
        threading.Thread(target=self._httpd.serve_forever, args=(0.05,), daemon=True).start()

    @property
    def requests(self):
        with self._lock:
            return list(self._requests)

    def wait_request(self, method, target, timeout):
        """Wait for a request with this method and target; return it."""
        found = wait_for(lambda: [r for r in self.requests if (r.method, r.target) == (method, target)],
                         timeout, lambda: f"{method} {target} at the proxy (it saw {self.requests})")
        return found[0]

    def stop(self):
        self._httpd.shutdown()
        self._httpd.server_close()
