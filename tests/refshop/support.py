"""Running the reference shop for a test: the real `serve` command in a child process."""

import ftplib
import http.client
import io
import json
import os
import shutil
import signal
import ssl
import subprocess
import tempfile
import threading
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PYTHON = "/usr/bin/python3"
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
USER, PASSWORD, KEY = "sklep", "Tajne-Haslo-9", "klucz-Abc123"
START_TIMEOUT = 20


def fixture(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


def refshop(*args, **kwargs):
    """Run a refshop command to its end; the CompletedProcess."""
    env = dict(os.environ, PYTHONPATH=os.path.join(REPO, "refshop"))
    return subprocess.run([PYTHON, "-m", "refshop", *args], env=env, capture_output=True,
                          text=True, timeout=30, **kwargs)


class Certificate:
    """A self-signed certificate for the name localhost, made with openssl."""

    def __init__(self, directory):
        self.cert = os.path.join(directory, "cert.pem")
        self.key = os.path.join(directory, "key.pem")
        subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
             "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", self.key, "-out", self.cert,
             "-days", "2", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost"],
            check=True, capture_output=True)

    def client_context(self):
        return ssl.create_default_context(cafile=self.cert)


class Shop:
    """One shop process; `with Shop(...) as shop:` stops it with SIGTERM at the end."""

    def __init__(self, *extra, key=KEY, certificate=None, script_dir="katalog_skryptow/"):
        self.dir = tempfile.mkdtemp(prefix="refshop-test-")
        self.data = os.path.join(self.dir, "data")
        args = ["serve", "--data", self.data, "--user", USER, "--password", PASSWORD,
                "--script-dir", script_dir]
        args += ["--auth-key", key] if key is not None else ["--no-auth-key"]
        if certificate is not None:
            args += ["--https-port", "0", "--cert", certificate.cert, "--key", certificate.key]
        self.args = args + list(extra)
        self.proc = None
        self.stdout = self.stderr = ""

    def __enter__(self):
        env = dict(os.environ, PYTHONPATH=os.path.join(REPO, "refshop"))
        self.proc = subprocess.Popen([PYTHON, "-m", "refshop", *self.args], env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        watchdog = threading.Timer(START_TIMEOUT, self.proc.kill)
        watchdog.start()
        line = self.proc.stdout.readline()
        watchdog.cancel()
        if not line:
            self.proc.wait()
            raise AssertionError("refshop did not start: " + self.proc.stderr.read())
        self.info = json.loads(line)
        return self

    def __exit__(self, *exc):
        self.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def stop(self):
        """SIGTERM; the shop must end cleanly. Returns its whole output."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            out, err = self.proc.communicate(timeout=15)
            self.stdout, self.stderr = self.stdout + out, self.stderr + err
        return self.proc.returncode

    @property
    def ftp_port(self):
        return self.info["ftp"]["port"]

    def get(self, target, https_context=None, host="127.0.0.1", method="GET"):
        """(status, body text) of one request for target, sent as is."""
        if https_context is None:
            conn = http.client.HTTPConnection(host, self.info["http"]["port"], timeout=10)
        else:
            conn = http.client.HTTPSConnection(host, self.info["https"]["port"], timeout=10,
                                               context=https_context)
        try:
            conn.request(method, target)
            response = conn.getresponse()
            return response.status, response.read().decode("utf-8")
        finally:
            conn.close()

    def call(self, script, query="authKey=" + KEY, **kwargs):
        """A script called the way the plug-in forms its URL: directory + script path."""
        return self.get("/katalog_skryptow/" + script + ("?" + query if query else ""), **kwargs)

    def ftp(self, passive=True):
        client = ftplib.FTP()
        client.connect("127.0.0.1", self.ftp_port, timeout=10)
        client.login(USER, PASSWORD)
        client.set_pasv(passive)
        return client

    def upload(self, name, data, directory="/", passive=True):
        client = self.ftp(passive)
        try:
            client.cwd(directory)
            client.storbinary("STOR " + name, io.BytesIO(data))
        finally:
            client.quit()

    def show(self):
        result = refshop("show", "--data", self.data, "--json")
        if result.returncode != 0:
            raise AssertionError(result.stderr)
        return json.loads(result.stdout)


class ShopTestCase(unittest.TestCase):
    def start(self, *extra, **kwargs):
        shop = Shop(*extra, **kwargs)
        shop.__enter__()
        self.addCleanup(shop.__exit__)
        return shop
