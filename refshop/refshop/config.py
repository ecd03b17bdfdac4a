"""The settings of one running shop, as the `serve` command takes them."""

import os
from dataclasses import dataclass, field
from typing import Optional


@dataclass
class ShopConfig:
    data_dir: str
    user: str
    password: str = field(repr=False)  # never printed, logged or stored
    auth_key: Optional[str] = field(default=None, repr=False)  # None: shop without a key
    script_dir: str = ""
    host: str = "127.0.0.1"
    ftp_port: int = 0
    http_port: int = 0
    https_port: Optional[int] = None
    cert_file: Optional[str] = None
    key_file: Optional[str] = None
    ftp_dir: Optional[str] = None  # FTP home on disk; default <data>/ftp
    doc_dir: str = "/"  # FTP directory where the scripts find uploaded documents
    image_dir: str = "katalog_obrazkow"  # FTP directory whose files are product images
    price_list_dir: Optional[str] = None  # FTP directory of the price lists; default doc_dir
    answers: dict = field(default_factory=dict)  # script path -> fixed answer text
    statuses: dict = field(default_factory=dict)  # script path -> HTTP status of it

    @property
    def price_lists_in(self):
        return self.price_list_dir if self.price_list_dir is not None else self.doc_dir

    @property
    def db_path(self):
        return os.path.join(self.data_dir, "shop.sqlite")

    @property
    def ftp_root(self):
        return os.path.abspath(self.ftp_dir or os.path.join(self.data_dir, "ftp"))

    @property
    def log_path(self):
        return os.path.join(self.data_dir, "ftp.log")


def ftp_path(directory):
    """An FTP directory as an absolute path of the account: "path_ftp/" -> "/path_ftp"."""
    parts = [p for p in directory.replace("\\", "/").split("/") if p and p != "."]
    return "/" + "/".join(parts)


def local_path(root, directory):
    """The place on disk of an FTP directory of the account rooted at root."""
    return os.path.join(root, *ftp_path(directory).split("/")[1:])
