"""A bare TCP listener on loopback, for tests whose peer must misbehave below HTTP (reset a
connection, read request lines of any length) where an http.server would not let it."""

import socket
import threading


class LoopbackListener:
    """Listens on 127.0.0.1 port 0 and hands each accepted connection to on_connection(connection),
    in turn, on one accepting thread, until stop()."""

    def __init__(self, on_connection):
        self._on_connection = on_connection
        self._socket = socket.socket()
        self._socket.bind(("127.0.0.1", 0))
        self._socket.listen()
        self.port = self._socket.getsockname()[1]
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                connection, _ = self._socket.accept()
            except OSError:
                return
            self._on_connection(connection)

    def stop(self):
        self._socket.close()
