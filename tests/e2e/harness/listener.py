"""A bare TCP listener on loopback, for tests whose peer must misbehave below HTTP (reset a
connection, read request lines of any length, refuse until told) where an http.server would not let it."""

import socket
import threading


class LoopbackListener:
    """Binds 127.0.0.1 port 0 and hands each accepted connection to on_connection(connection), in
    turn, on one accepting thread, until stop(). With listening=False the port is only bound, so a
    connection to it is refused, until listen()."""

    def __init__(self, on_connection, listening=True, backlog=None):
        self._on_connection = on_connection
        self._backlog = backlog
        self._socket = socket.socket()
        self._socket.bind(("127.0.0.1", 0))
        self.port = self._socket.getsockname()[1]
        self.listening = False
        if listening:
            self.listen()

    def listen(self):
        self.listening = True
        if self._backlog is None:
            self._socket.listen()
        else:
            self._socket.listen(self._backlog)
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
