"""The export action of the Windows development host against the reference shop.

Runs under Debian's /usr/bin/python3:

    wine_export.py --wine WINE --prefix PREFIX --bin WINDOWS_BIN --refshop REFSHOP
                   --work DIR [--ftp active|passive] [--web http|https]

Starts the reference shop on free loopback ports, makes a demo installation
with the Windows devhost.exe, points it at the shop (installation profile 5,
whose products carry photos), runs the menu item "Eksport danych na WWW"
(hot key E) with the real shoplink.dll under Wine, and checks what the shop
received: data.xml over FTP in the mode asked for, byte for byte as written,
the import script called with the key and answering OK, the images, and that
no secret was shown. The passive HTTP run also runs `devhost check-shop`
against the same shop, right and with a wrong password. With --web https the shop's certificate (made here) is
trusted by the prefix's certificate store first; a second run checks that a
shop whose certificate is not trusted is refused.

Prints "wine export passed" and exits 0 when every check holds.
"""

import argparse
import json
import os
import random
import secrets
import signal
import socket
import subprocess
import sys
import threading

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PYTHON = "/usr/bin/python3"
USER = "user_ftp"
SCRIPT_DIR = "katalog_skryptow/"
DOC_DIR = "path_ftp/"
IMAGE_DIR = "katalog_obrazkow/"
# Profile 5 takes the products of every warehouse with stock, and their photos
# from the additional field "foto".
PROFILE = 5
RUN_TIMEOUT = 240

problems = []


def check(condition, what):
    if not condition:
        problems.append(what)
    return condition


def windows_path(path):
    """A Linux path as the prefix's Z: drive shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Wine:
    def __init__(self, wine, prefix):
        self.wine = wine
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("DISPLAY", None)

    def run(self, program, *args, cwd):
        done = subprocess.run([self.wine, program, *args], cwd=cwd, env=self.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=RUN_TIMEOUT)
        return done.returncode, done.stdout.decode("utf-8", "replace").replace("\r\n", "\n")


class Shop:
    """`refshop serve` on loopback, on an FTP port below 32768 (PortFTP is a
    16-bit signed setting)."""

    def __init__(self, refshop, data, password, key, certificate=None, extra=()):
        self.refshop = refshop
        self.data = data
        self.proc = None
        for _ in range(20):
            args = [refshop, "serve", "--data", data, "--user", USER, "--password", password, "--auth-key", key,
                    "--script-dir", SCRIPT_DIR, "--doc-dir", DOC_DIR, "--image-dir", IMAGE_DIR,
                    "--ftp-port", str(random.randint(20000, 32000)), "--http-port", "0"]
            if certificate:
                args += ["--https-port", "0", "--cert", certificate[0], "--key", certificate[1]]
            args += list(extra)
            proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            watchdog = threading.Timer(30, proc.kill)
            watchdog.start()
            line = proc.stdout.readline()
            watchdog.cancel()
            if line.startswith('{"refshop": "listening"'):
                self.proc = proc
                self.info = json.loads(line)
                return
            proc.wait()
        raise SystemExit("the reference shop did not start")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait(timeout=30)

    def show(self):
        done = subprocess.run([self.refshop, "show", "--data", self.data, "--json"], capture_output=True,
                              text=True, timeout=60, check=True)
        return json.loads(done.stdout)


def make_certificate(folder, name):
    cert, key = os.path.join(folder, name + "-cert.pem"), os.path.join(folder, name + "-key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=localhost",
                    "-addext", "subjectAltName=DNS:localhost", "-batch"], check=True, capture_output=True)
    return cert, key


def point_at_shop(root, shop, ftp_port, password, key, ftp_mode, web, profile=PROFILE):
    """EWIKLO.INI's section SklepWWW replaced with the shop's settings, the
    installation profile set, the first-run notice turned off."""
    path = os.path.join(root, "EWIKLO.INI")
    with open(path, "rb") as ini:
        lines = ini.read().split(b"\r\n")
    kept, skip = [], False
    for line in lines:
        if line.startswith(b"["):
            skip = line.startswith(b"[SklepWWW]")
        if skip or line.startswith(b"Pytaj="):
            continue
        if line.startswith(b"Profil="):
            kept += [b"Profil=%d" % profile, b"Pytaj=1"]
            continue
        kept.append(line)
    while kept and kept[-1] == b"":
        kept.pop()
    secure = web == "https"
    web_host = ("localhost:%d" % shop.info["https"]["port"]) if secure else ("127.0.0.1:%d" % shop.info["http"]["port"])
    section = ["[SklepWWW]", "SerwerWWW=" + web_host, "DirWWW=" + SCRIPT_DIR, "CzyHTTPS=%d" % secure,
               "HostFTP=127.0.0.1", "PortFTP=%d" % ftp_port,
               "PasywnyFTP=%d" % (ftp_mode == "passive"), "UserFTP=" + USER, "PassFTP=" + password,
               "DirFTP=" + DOC_DIR, "AuthKey=" + key, "imgDir=" + IMAGE_DIR]
    with open(path, "wb") as ini:
        ini.write(b"\r\n".join(kept + [s.encode() for s in section]) + b"\r\n")


def export(wine, devhost, root, shop, transcript):
    """Hot key E of the menu, the image question answered yes."""
    return wine.run(devhost, "--root", windows_path(root), "--answer", "yes", "--transcript", windows_path(transcript),
                    "--ftp-standard-port", str(shop.info["ftp"]["port"]), "menu", "E", cwd=root)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def expect_no_secrets(texts, password, key):
    for name, text in texts.items():
        check(password not in text, "the FTP password appears in " + name)
        check(key not in text, "the authentication key appears in " + name)


def check_received(shop, root, web):
    held = shop.show()
    documents = [f for f in held["files"] if f["name"] == "data.xml" and f["directory"] == "/" + DOC_DIR.rstrip("/")]
    if check(documents, "data.xml did not arrive in /%s: %s" % (DOC_DIR, held["files"])):
        last = documents[-1]
        check(last["complete"] == 1 and last["check_result"] == "ok", "data.xml arrived broken: %s" % last)
    sent = os.path.join(root, "data.xml")
    received = os.path.join(shop.info["ftp"]["root"], DOC_DIR, "data.xml")
    check(os.path.exists(sent) and os.path.exists(received) and read(sent) == read(received),
          "the shop's data.xml is not the one the plug-in wrote")

    calls = [r for r in held["requests"] if r["script"] == "/import.php"]
    if check(len(calls) == 1, "import.php was called %d times, not once" % len(calls)):
        call = calls[0]
        check(call["scheme"] == web, "import.php was called over %s, not %s" % (call["scheme"], web))
        check(call["auth"] == "ok", "import.php refused the key: %s" % call["auth"])
        check(call["status"] == 200 and call["answer"].startswith("OK "), "import.php answered %s" % call["answer"])
    check(held["imports"] and held["products"], "the shop imported no products")

    # The demo's photos lie in "obrazki"; one that a product names is missing
    # there on purpose, and only that one may be missing in the shop.
    images = {f["name"] for f in held["files"] if f["kind"] == "image" and f["complete"]}
    check(images, "no image arrived")
    for name in images:
        local = os.path.join(root, "obrazki", name)
        remote = os.path.join(shop.info["ftp"]["root"], IMAGE_DIR, name)
        check(os.path.exists(local) and read(local) == read(remote), "image %s arrived changed" % name)
    for name in held["missing_images"]:
        check(not os.path.exists(os.path.join(root, "obrazki", name)), "image %s did not arrive" % name)
    return held


class ControlRelay:
    """Passes the FTP control connection on to the shop and keeps the client's
    commands, so that the mode of the data connections can be seen. Data
    connections go directly between the client and the shop."""

    def __init__(self, target_port):
        self.target_port = target_port
        self.commands = []
        self.listener = socket.socket()
        for _ in range(20):
            try:
                self.listener.bind(("127.0.0.1", random.randint(20000, 32000)))
                break
            except OSError:
                continue
        self.listener.listen(4)
        self.listener.settimeout(RUN_TIMEOUT)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.create_connection(("127.0.0.1", self.target_port))
            threading.Thread(target=self._pump, args=(client, server, True), daemon=True).start()
            threading.Thread(target=self._pump, args=(server, client, False), daemon=True).start()

    def _pump(self, source, sink, from_client):
        pending = b""
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                if from_client:
                    pending += data
                    while b"\r\n" in pending:
                        line, pending = pending.split(b"\r\n", 1)
                        self.commands.append(line.split(b" ", 1)[0].decode("ascii", "replace").upper())
                sink.sendall(data)
        except OSError:
            pass
        finally:
            for s in (source, sink):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

    def close(self):
        self.listener.close()


def check_mode(relay, ftp_mode):
    print("FTP commands: " + " ".join(relay.commands))
    passive = {"PASV", "EPSV"} & set(relay.commands)
    active = {"PORT", "EPRT"} & set(relay.commands)
    stores = relay.commands.count("STOR")
    check(stores >= 2, "the relay saw %d uploads: %s" % (stores, relay.commands))
    if ftp_mode == "passive":
        check(passive and not active, "the uploads did not use passive mode only: %s" % relay.commands)
    else:
        check(active and not passive, "the uploads did not use active mode only: %s" % relay.commands)


def trust(wine, bin_dir, certificate, work):
    code, output = wine.run(os.path.join(bin_dir, "trust-certificate.exe"), windows_path(certificate), cwd=work)
    if not check(code == 0, "the certificate could not be trusted:\n" + output):
        raise SystemExit(1)


def main():
    parser = argparse.ArgumentParser()
    for name in ("--wine", "--prefix", "--bin", "--refshop", "--work"):
        parser.add_argument(name, required=True)
    parser.add_argument("--ftp", choices=("passive", "active"), default="passive")
    parser.add_argument("--web", choices=("http", "https"), default="http")
    args = parser.parse_args()

    wine = Wine(args.wine, args.prefix)
    devhost = os.path.join(args.bin, "devhost.exe")
    work = os.path.abspath(args.work)
    subprocess.run(["rm", "-rf", work], check=True)
    os.makedirs(work)
    root = os.path.join(work, "inst")
    transcript = os.path.join(work, "transcript.jsonl")
    password = "Haslo-" + secrets.token_hex(6)
    key = "klucz" + secrets.token_hex(8)

    code, output = wine.run(devhost, "create-demo", windows_path(root), cwd=work)
    if not check(code == 0 and os.path.exists(os.path.join(root, "EWIKLO.INI")),
                 "create-demo failed (%d):\n%s" % (code, output)):
        return finish()

    certificate = None
    if args.web == "https":
        certificate = make_certificate(work, "shop")
        trust(wine, args.bin, certificate[0], work)
    shop = Shop(args.refshop, os.path.join(work, "shop"), password, key, certificate)
    try:
        relay = ControlRelay(shop.info["ftp"]["port"])
        point_at_shop(root, shop, relay.port, password, key, args.ftp, args.web)
        code, output = export(wine, devhost, root, shop, transcript)
        relay.close()
        print(output)
        check(code == 0, "devhost.exe exited with %d" % code)
        check("devhost: Ftp" not in output and "devhost: Http" not in output, "a network call failed")
        check("OK Zaimportowano:" in output, "the shop's answer was not shown")
        expect_no_secrets({"the output": output, "the transcript": read(transcript).decode("utf-8", "replace")},
                          password, key)
        check_received(shop, root, args.web)
        check_mode(relay, args.ftp)
        if args.web == "http" and args.ftp == "passive":
            check_shop_connection(wine, devhost, root, shop, password, key)
    finally:
        shop.stop()

    if args.web == "https":
        # A shop whose certificate the store does not trust: no answer is taken.
        untrusted = Shop(args.refshop, os.path.join(work, "untrusted-shop"), password, key,
                         make_certificate(work, "untrusted"))
        try:
            point_at_shop(root, untrusted, untrusted.info["ftp"]["port"], password, key, args.ftp, args.web)
            code, output = export(wine, devhost, root, untrusted, transcript)
            print(output)
            check("devhost: HttpGetToFile" in output and "certificate is not trusted" in output,
                  "the untrusted certificate was not refused")
            check(not [r for r in untrusted.show()["requests"] if r["script"] == "/import.php"],
                  "a script was called despite the untrusted certificate")
            check("OK Zaimportowano:" not in output, "an answer was taken from the untrusted shop")
        finally:
            untrusted.stop()
    return finish()


def check_shop_connection(wine, devhost, root, shop, password, key):
    """`devhost check-shop` through WinINet: all passing, then a wrong password with its hint."""
    ftp_port = shop.info["ftp"]["port"]
    point_at_shop(root, shop, ftp_port, password, key, "passive", "http")
    code, output = wine.run(devhost, "--root", windows_path(root), "check-shop", cwd=root)
    print(output)
    check(code == 0 and "Every check passed." in output, "check-shop did not pass (%d)" % code)
    point_at_shop(root, shop, ftp_port, "zle-haslo", key, "passive", "http")
    code, output = wine.run(devhost, "--root", windows_path(root), "check-shop", cwd=root)
    print(output)
    check(code == 1 and "check `UserFTP` and `PassFTP` in EWIKLO.INI, section SklepWWW" in output,
          "check-shop did not name the login settings for a wrong password (%d)" % code)
    expect_no_secrets({"check-shop's output": output}, password, key)


def finish():
    for problem in problems:
        print("FAILED: " + problem)
    if problems:
        return 1
    print("wine export passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
