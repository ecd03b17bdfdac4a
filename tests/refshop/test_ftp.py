"""The FTP account: uploads in both modes and with curl, what is recorded, documents refused."""

import ftplib
import os
import subprocess

from tests.refshop.support import PASSWORD, USER, ShopTestCase, fixture

DOCUMENT = fixture("data.xml")
EMPTY_UPDATE = b"<katalog><produkty/></katalog>"


class Uploads(ShopTestCase):
    def setUp(self):
        self.shop = self.start("--doc-dir", "path_ftp/")

    def test_passive_and_active_uploads_are_recorded(self):
        self.shop.upload("data.xml", DOCUMENT, "/path_ftp", passive=True)
        self.shop.upload("upd.xml", EMPTY_UPDATE, "path_ftp", passive=False)
        files = self.shop.show()["files"]
        self.assertEqual(
            [(f["directory"], f["name"], f["size"], f["complete"], f["kind"], f["check_result"])
             for f in files],
            [("/path_ftp", "data.xml", len(DOCUMENT), 1, "document", "ok"),
             ("/path_ftp", "upd.xml", len(EMPTY_UPDATE), 1, "document", "ok")])
        with open(os.path.join(self.shop.info["ftp"]["root"], "path_ftp", "data.xml"), "rb") as f:
            self.assertEqual(f.read(), DOCUMENT)

    def test_images_are_recorded_as_images(self):
        self.shop.upload("kubek.jpg", b"\xff\xd8\xff\xe0 jpeg", "/katalog_obrazkow")
        self.shop.upload("kubek.jpg", b"\xff\xd8", "/")
        kinds = [(f["directory"], f["kind"], f["check_result"]) for f in self.shop.show()["files"]]
        self.assertEqual(kinds, [("/katalog_obrazkow", "image", None), ("/", "other", None)])

    def test_curl_upload(self):
        # The arguments the plug-in gives the transfer tool: -k URL -u user:password -T file.
        local = os.path.join(self.shop.dir, "data.xml")
        with open(local, "wb") as f:
            f.write(DOCUMENT)
        # "ftp://" + host + remote directory "/path_ftp/" + "/": the URL ends in two slashes.
        url = "ftp://" + "127.0.0.1:%d" % self.shop.ftp_port + "/path_ftp/" + "/"
        result = subprocess.run(["curl", "-s", "-S", "-k", url, "-u", USER + ":" + PASSWORD,
                                 "-T", local], capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr)
        files = self.shop.show()["files"]
        self.assertEqual([(f["directory"], f["name"], f["size"]) for f in files],
                         [("/path_ftp", "data.xml", len(DOCUMENT))])
        self.assertTrue(self.shop.call("/import.php")[1].startswith("OK Zaimportowano: "))

    def test_wrong_password_is_refused_and_recorded(self):
        client = ftplib.FTP()
        client.connect("127.0.0.1", self.shop.ftp_port, timeout=10)
        with self.assertRaises(ftplib.error_perm):
            client.login(USER, "zle-haslo")
        client.close()
        self.shop.ftp().quit()
        logins = self.shop.show()["ftp_logins"]
        self.assertEqual([(l["user"], l["ok"]) for l in logins], [(USER, 0), (USER, 1)])


class RefusedDocuments(ShopTestCase):
    """A document that the import script cannot read is refused with the reason."""

    CASES = [
        ("malformed", fixture("malformed.xml"),
         "ERR Błędny XML w pliku data.xml: not well-formed (invalid token) "
         "(wiersz 4, kolumna 36)"),
        ("byte-order mark", b"\xef\xbb\xbf" + DOCUMENT,
         "ERR Plik data.xml zaczyna się znacznikiem BOM; oczekiwano UTF-8 bez BOM"),
        ("not UTF-8", DOCUMENT.replace("Łyżka".encode("utf-8"), "Łyżka".encode("cp1250")),
         "ERR Plik data.xml nie jest poprawnym tekstem UTF-8 (wiersz 33, kolumna 66)"),
        ("other encoding declared", DOCUMENT.replace(b'encoding="utf-8"', b'encoding="ISO-8859-2"'),
         "ERR Plik data.xml deklaruje kodowanie ISO-8859-2; oczekiwano utf-8"),
        ("cut short", DOCUMENT[:-20],
         "ERR Błędny XML w pliku data.xml: unclosed token (wiersz 38, kolumna 1)"),
        ("empty", b"", "ERR Plik data.xml jest pusty"),
    ]

    def test_refused_on_arrival_and_by_the_import_script(self):
        shop = self.start()
        for label, data, answer in self.CASES:
            with self.subTest(label):
                shop.upload("data.xml", data)
                self.assertEqual(shop.call("/import.php"), (200, answer + "\n"))
                self.assertEqual(shop.show()["files"][-1]["check_result"], answer[len("ERR "):])
        self.assertEqual(shop.show()["products"], [])

    def test_missing_document(self):
        shop = self.start("--doc-dir", "/tx9/")
        shop.upload("data.xml", DOCUMENT, "/")  # into another directory than the shop reads
        self.assertEqual(shop.call("/import.php"),
                         (200, "ERR Brak pliku data.xml w katalogu /tx9\n"))
        self.assertEqual(shop.call("/update.php"),
                         (200, "ERR Brak pliku upd.xml w katalogu /tx9\n"))
