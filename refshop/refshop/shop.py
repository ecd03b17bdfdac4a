"""A running shop: its database, its FTP account and its web servers.

`Shop.start` binds every port before it returns, so the ports it reports are
already accepting connections.
"""

import os

from refshop.config import ShopConfig, ftp_path, local_path
from refshop.ftp import ShopFTPServer
from refshop.store import Store
from refshop.web import ShopHTTPServer, tls_context


class Shop:
    def __init__(self, config: ShopConfig):
        self.config = config
        os.makedirs(config.data_dir, exist_ok=True)
        self.store = Store(config.db_path)
        self.ftp = self.http = self.https = None

    def start(self):
        c = self.config
        for directory in (c.doc_dir, c.image_dir, c.price_lists_in):
            os.makedirs(local_path(c.ftp_root, directory), exist_ok=True)
        self.store.clear_answers()
        for path, text in c.answers.items():
            self.store.set_answer(path, text, c.statuses.get(path, 200))
        for path, status in c.statuses.items():
            if path not in c.answers:
                self.store.set_answer(path, "", status)
        self.ftp = ShopFTPServer(c.host, c.ftp_port, c.user, c.password, c.ftp_root,
                                 c.image_dir, c.price_lists_in, self.store, c.log_path)
        self.http = ShopHTTPServer((c.host, c.http_port), self.store, c)
        if c.https_port is not None:
            self.https = ShopHTTPServer((c.host, c.https_port), self.store, c,
                                        tls_context(c.cert_file, c.key_file))
        for server in self.servers():
            server.start()
        self.store.save_settings(self.description())

    def servers(self):
        return [s for s in (self.ftp, self.http, self.https) if s is not None]

    def stop(self):
        for server in self.servers():
            server.stop()
        self.store.close()

    def description(self):
        """What a client needs to reach the shop; no password, no key."""
        c = self.config
        return {
            "host": c.host,
            "ftp": {"port": self.ftp.port(), "user": c.user, "root": c.ftp_root,
                    "doc_dir": ftp_path(c.doc_dir), "image_dir": ftp_path(c.image_dir),
                    "price_list_dir": ftp_path(c.price_lists_in)},
            "http": {"port": self.http.port()},
            "https": {"port": self.https.port()} if self.https else None,
            "script_dir": c.script_dir,
            "auth_key": c.auth_key is not None,
            "data": os.path.abspath(c.data_dir),
            "pid": os.getpid(),
        }
