"""The scripts over HTTP and HTTPS.

Both servers share one handler. The HTTPS server wraps each accepted connection
in the request's own thread, so a client that never finishes its handshake
(or refuses the certificate) holds up nobody else.
"""

import http.server
import socket
import ssl
import sys
import threading

from refshop.dispatch import answer_request

HANDSHAKE_TIMEOUT = 10
POLL_SECONDS = 0.05  # how soon a stop is noticed


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "refshop"
    timeout = 60  # an idle kept-alive connection is dropped after this

    def _answer(self):
        server = self.server
        answer = answer_request(server.store, server.config, server.scheme, self.command,
                                self.path)
        body = answer.body()
        self.send_response(answer.status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    do_GET = do_POST = do_HEAD = do_PUT = do_DELETE = _answer

    def log_message(self, format, *args):
        # Request lines carry the authentication key; the database holds the log.
        pass


class ShopHTTPServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, store, config, ssl_context=None):
        self.store, self.config = store, config
        self.ssl_context = ssl_context
        self.scheme = "https" if ssl_context else "http"
        super().__init__(address, _Handler)

    def finish_request(self, request, client_address):
        if self.ssl_context is not None:
            request.settimeout(HANDSHAKE_TIMEOUT)
            try:
                request = self.ssl_context.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError):
                return  # the client gave up on the handshake; nothing to answer
            request.settimeout(None)
        try:
            super().finish_request(request, client_address)
        finally:
            if self.ssl_context is not None:
                # The wrapped socket is ours: the server only closes the plain one.
                request.close()

    def handle_error(self, request, client_address):
        if isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError, socket.timeout)):
            return  # a client that hangs up early is not the shop's fault
        super().handle_error(request, client_address)

    def port(self):
        return self.server_address[1]

    def start(self):
        self._thread = threading.Thread(target=self.serve_forever, args=(POLL_SECONDS,),
                                        name=self.scheme, daemon=True)
        self._thread.start()

    def stop(self):
        if getattr(self, "_thread", None) is not None:
            self.shutdown()  # waits for serve_forever, so only once it runs
        self.server_close()


def tls_context(cert_file, key_file):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert_file, key_file)
    return context
