"""The shop's FTP account: one user, one home directory, passive and active mode.

Every file received is recorded with its FTP directory; an ".xml" file is a
document and is checked as it arrives, a file in the image directory is a
product image. A price list arriving in the price-list directory is read and
kept as it arrives (price_lists.py). The FTP loop runs in a thread of its own and is stopped between
two polls.
"""

import logging
import os
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.ioloop import IOLoop
from pyftpdlib.servers import FTPServer

from refshop.config import ftp_path
from refshop import price_lists
from refshop.documents import check_document

POLL_SECONDS = 0.05
PERMISSIONS = "elradfmwMT"  # everything within the home directory


class _ShopFTPHandler(FTPHandler):
    shop_store = None
    shop_root = None
    image_dir = None
    price_list_dir = None
    banner = "refshop FTP ready."
    auth_failed_timeout = 0.1  # a test shop need not slow down password guessing

    def on_login(self, username):
        self.shop_store.record_login(username, True)

    def on_login_failed(self, username, password):
        self.shop_store.record_login(username, False)

    def on_file_received(self, file):
        self._record(file, True)

    def on_incomplete_file_received(self, file):
        self._record(file, False)

    def _record(self, file, complete):
        directory = ftp_path(os.path.relpath(os.path.realpath(os.path.dirname(file)),
                                             self.shop_root))
        name = os.path.basename(file)
        try:
            with open(file, "rb") as f:
                data = f.read()
        except OSError:
            data = b""
        kind, check = "other", None
        if name.lower().endswith(".xml"):
            kind = "document"
            if complete:
                number = price_lists.list_number(directory, name, self.price_list_dir)
                if number is not None:
                    check = price_lists.receive(self.shop_store, number, data, name) or "ok"
                else:
                    check = check_document(data, name) or "ok"
        elif directory == self.image_dir:
            kind = "image"
        self.shop_store.record_file(directory, name, len(data), complete, kind, check)


class ShopFTPServer:
    def __init__(self, host, port, user, password, root, image_dir, price_list_dir, store, log_path):
        os.makedirs(root, exist_ok=True)
        _configure_log(log_path)
        authorizer = DummyAuthorizer()
        authorizer.add_user(user, password, root, perm=PERMISSIONS)
        handler = type("ShopFTPHandler", (_ShopFTPHandler,), {
            "authorizer": authorizer, "shop_store": store,
            "shop_root": os.path.realpath(root), "image_dir": ftp_path(image_dir),
            "price_list_dir": ftp_path(price_list_dir),
        })
        self._server = FTPServer((host, port), handler, ioloop=IOLoop())
        self._stop = threading.Event()
        self._thread = None

    def port(self):
        return self._server.address[1]

    def start(self):
        self._thread = threading.Thread(target=self._loop, name="ftp", daemon=True)
        self._thread.start()

    def _loop(self):
        while not self._stop.is_set():
            self._server.serve_forever(timeout=POLL_SECONDS, blocking=False, handle_exit=False)
        self._server.close_all()

    def stop(self):
        self._stop.set()
        if self._thread is not None:
            self._thread.join()
        else:
            self._server.close_all()


def _configure_log(log_path):
    """The FTP server's own log goes to a file of the data directory (it masks passwords)."""
    logger = logging.getLogger("pyftpdlib")
    for old in list(logger.handlers):
        logger.removeHandler(old)
    handler = logging.FileHandler(log_path, encoding="utf-8")
    handler.setFormatter(logging.Formatter("%(asctime)s %(message)s"))
    logger.addHandler(handler)
    logger.setLevel(logging.INFO)
    logger.propagate = False
