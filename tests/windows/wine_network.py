"""The Windows development host's network client (WinINet) under Wine, call by call.

Runs under Debian's /usr/bin/python3:

    wine_network.py --wine WINE --prefix PREFIX --bin WINDOWS_BIN --refshop REFSHOP --work DIR

Runs network-probe.exe against the reference shop and small servers of its
own on loopback, and checks the outcome of each call: uploads land where the
directory rules say, failures carry the reason the Linux client gives (a
refused login, a missing directory, no server, an error status, the time
limit, redirections), a failed fetch leaves no answer file, and no password
appears. Prints "wine network passed" and exits 0 when every case holds.
"""

import argparse
import http.server
import os
import socket
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_export import USER, Shop, Wine, check, problems, read, windows_path  # noqa: E402

PASSWORD = "Tajne-Haslo-77"
KEY = "klucz-sieci-1"


class Redirector(http.server.BaseHTTPRequestHandler):
    """/to?URL redirects there; /loop redirects to itself."""

    def do_GET(self):
        if self.path.startswith("/to?"):
            target = self.path[4:]
        else:
            target = "/loop"
        self.send_response(302)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


def serve_redirects():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Redirector)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def silent_server():
    """Accepts connections and never answers."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    held = []

    def accept():
        while True:
            try:
                held.append(listener.accept()[0])
            except OSError:
                return

    threading.Thread(target=accept, daemon=True).start()
    return listener


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    for name in ("--wine", "--prefix", "--bin", "--refshop", "--work"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    wine = Wine(args.wine, args.prefix)
    probe = os.path.join(args.bin, "network-probe.exe")
    work = os.path.abspath(args.work)
    subprocess.run(["rm", "-rf", work], check=True)
    os.makedirs(work)
    local = os.path.join(work, "plik.bin")
    with open(local, "wb") as f:
        f.write(bytes(range(256)) * 40 + b"\r\n\n\x1a")

    shop = Shop(args.refshop, os.path.join(work, "shop"), PASSWORD, KEY)
    redirects = serve_redirects()
    silent = silent_server()
    try:
        ftp_port = str(shop.info["ftp"]["port"])
        home = shop.info["ftp"]["root"]
        web = "http://127.0.0.1:%d" % shop.info["http"]["port"]
        import_url = web + "/katalog_skryptow/import.php?authKey=" + KEY
        answer = os.path.join(work, "impre.txt")

        def ftp(port, password, directory, remote, mode="passive", cd=None, standard=None):
            extra = ["--ftp-standard-port", standard] if standard else []
            return extra + ["ftp", "127.0.0.1", port, USER, password, directory, windows_path(local), remote,
                            mode] + ([cd] if cd else [])

        def http(url, limit="5000"):
            return ["http", url, windows_path(answer), limit]

        # (case, probe arguments, expected line prefixes in order, file that
        # must arrive in the FTP home)
        cases = [
            ("passive upload, then a directory from the root",
             ftp(ftp_port, PASSWORD, "path_ftp/", "a.bin", cd="/katalog_obrazkow"),
             ["open: ok", "cd: ok", "upload: ok", "open after close: no"], "katalog_obrazkow/a.bin"),
            ("active upload into the record's directory", ftp(ftp_port, PASSWORD, "path_ftp//", "b.bin", "active"),
             ["open: ok", "upload: ok", "open after close: no"], "path_ftp/b.bin"),
            ("a relative directory is found from the login directory, not the last one",
             ftp(ftp_port, PASSWORD, "/path_ftp", "c.bin", cd="katalog_obrazkow"),
             ["open: ok", "cd: ok", "upload: ok"], "katalog_obrazkow/c.bin"),
            ("port 0 is the standard port", ftp("0", PASSWORD, "", "d.bin", standard=ftp_port),
             ["open: ok", "upload: ok"], "d.bin"),
            ("a wrong password", ftp(ftp_port, "zle-haslo", "path_ftp", "e.bin"),
             ["open: failed: the server refused the login",
              "upload without a connection: failed: no FTP connection is open"], None),
            ("a missing directory", ftp(ftp_port, PASSWORD, "nie_ma_katalogu", "e.bin"),
             ["open: failed: the server refused the request (550"], None),
            ("a missing directory to change to; the files still go to the last one entered",
             ftp(ftp_port, PASSWORD, "path_ftp", "f.bin", cd="/katalog_obrazkow/nie/ma"),
             ["open: ok", "cd: failed: the server refused the request (550", "upload: ok"], "path_ftp/f.bin"),
            ("no server", ftp(str(free_port()), PASSWORD, "", "e.bin"),
             ["open: failed: no connection to the server"], None),
            ("a line break in a name", ftp(ftp_port, PASSWORD, "path_ftp", "x\r\nDELE b.bin"),
             ["open: ok", "upload: failed: the remote file name holds a control character"], None),
            ("a script's answer", http(import_url), ["fetch: ok", "answer file: present"], None),
            ("an error status", http(web + "/katalog_skryptow/nie_ma.php?authKey=" + KEY),
             ["fetch: failed: the server answered with HTTP status 404", "answer file: absent"], None),
            ("redirections are followed",
             http("http://127.0.0.1:%d/to?%s" % (redirects.server_port, import_url)),
             ["fetch: ok", "answer file: present"], None),
            ("at most five redirections", http("http://127.0.0.1:%d/loop" % redirects.server_port),
             ["fetch: failed: too many redirections", "answer file: absent"], None),
            ("the time limit", http("http://127.0.0.1:%d/wait" % silent.getsockname()[1], "1500"),
             ["fetch: failed: the time limit passed", "answer file: absent"], None),
            ("no server for HTTP", http("http://127.0.0.1:%d/" % free_port()),
             ["fetch: failed: no connection to the server", "answer file: absent"], None),
        ]
        for name, arguments, expected, arrives in cases:
            # An earlier answer must never pass for this one's.
            with open(answer, "wb") as f:
                f.write(b"OK stara odpowiedz\n")
            code, output = wine.run(probe, *arguments, cwd=work)
            print("--- %s\n%s" % (name, output.rstrip()))
            lines = output.splitlines()
            position = 0
            for prefix in expected:
                while position < len(lines) and not lines[position].startswith(prefix):
                    position += 1
                if not check(position < len(lines), "%s: no line '%s' in order" % (name, prefix)):
                    break
                position += 1
            check(code == 0, "%s: exit code %d" % (name, code))
            check(PASSWORD not in output, "%s: the password was shown" % name)
            if arrives:
                target = os.path.join(home, arrives)
                check(os.path.exists(target) and read(target) == read(local), "%s: %s did not arrive whole" %
                      (name, arrives))
        check(not os.path.exists(os.path.join(home, "path_ftp", "x")), "a name with a line break reached the server")
        check(os.path.exists(os.path.join(home, "path_ftp", "b.bin")), "b.bin was deleted")
    finally:
        shop.stop()
        redirects.shutdown()
        silent.close()

    for problem in problems:
        print("FAILED: " + problem)
    if problems:
        return 1
    print("wine network passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
