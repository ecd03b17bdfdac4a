"""Script calls over HTTP and HTTPS: routing, the key check, fixed answers, the request log."""

import shutil
import ssl
import tempfile
import unittest

from tests.refshop.support import KEY, Certificate, Shop, ShopTestCase, refshop

FIXED = "--answer", "/update.php=OK 12"


class KeyCheck(ShopTestCase):
    # (shop's key, query sent, answer expected)
    CASES = [
        (KEY, "authKey=" + KEY, "OK 12"),
        (KEY, "authKey=" + KEY + "&s=2", "OK 12"),
        (KEY, "authKey=klucz-zly", "ERR Nieprawidłowy klucz autoryzacji"),
        (KEY, "authKey=", "ERR Nieprawidłowy klucz autoryzacji"),
        (KEY, "authKey=" + KEY.upper(), "ERR Nieprawidłowy klucz autoryzacji"),
        (KEY, "", "ERR Brak klucza autoryzacji"),
        (KEY, "s=2", "ERR Brak klucza autoryzacji"),
        (KEY, "noAuthKey=1",
         "ERR Sklep wymaga klucza autoryzacji (noAuthKey=1 nie jest dozwolone)"),
        (KEY, "authKey=" + KEY + "&authKey=" + KEY, "ERR Parametr authKey podany więcej niż raz"),
        (None, "noAuthKey=1", "OK 12"),
        (None, "noAuthKey=1&s=3", "OK 12"),
        (None, "", "ERR Brak klucza autoryzacji"),
        (None, "noAuthKey=0", "ERR Brak klucza autoryzacji"),
        (None, "authKey=" + KEY, "ERR Sklep nie używa klucza autoryzacji; wyślij noAuthKey=1"),
    ]

    def test_key_cases(self):
        shops = {KEY: self.start(*FIXED), None: self.start(*FIXED, key=None)}
        for key, query, expected in self.CASES:
            with self.subTest(key=key, query=query):
                status, body = shops[key].call("/update.php", query)
                self.assertEqual((status, body), (200, expected + "\n"))


class Routing(ShopTestCase):
    def test_script_paths_under_the_script_directory(self):
        shop = self.start(*FIXED)
        query = "?authKey=" + KEY
        for target, expected in [
            ("/katalog_skryptow//update.php", 200),   # the plug-in's "%s/%s%s" join
            ("/katalog_skryptow/update.php", 200),
            ("//katalog_skryptow///update.php", 200),
            ("/katalog_skryptow/%75pdate.php", 200),  # percent-encoded path
            ("/update.php", 404),                     # outside the script directory
            ("/inny_katalog//update.php", 404),
            ("/katalog_skryptow//nieznany.php", 404),
            ("/katalog_skryptow//", 404),
        ]:
            with self.subTest(target=target):
                status, body = shop.get(target + query)
                self.assertEqual(status, expected)
                if expected == 404:
                    self.assertTrue(body.startswith("ERR Nieznany skrypt: "), body)

    def test_empty_script_directory(self):
        # An empty script directory setting gives "host//update.php".
        shop = self.start(*FIXED, script_dir="")
        self.assertEqual(shop.get("//update.php?authKey=" + KEY), (200, "OK 12\n"))
        self.assertEqual(shop.get("/update.php?authKey=" + KEY), (200, "OK 12\n"))

    def test_every_script_path_is_served(self):
        scripts = ["/import.php", "/update.php", "/edi_order.php", "/change_status.php",
                   "/add_product.php", "/add_kontrah.php"]
        answers = [a for s in scripts for a in ("--answer", "%s=OK %s" % (s, s))]
        shop = self.start(*answers)
        for script in scripts:
            with self.subTest(script=script):
                self.assertEqual(shop.call(script), (200, "OK %s\n" % script))


class FixedAnswers(ShopTestCase):
    def test_answer_text_and_status_as_set(self):
        shop = self.start("--answer", "/import.php=ERR Brak miejsca",
                          "--answer", "/add_product.php=Wiersz pierwszy\nERR w drugim",
                          "--answer", "/add_kontrah.php=",
                          "--answer-status", "/update.php=500")
        self.assertEqual(shop.call("/import.php"), (200, "ERR Brak miejsca\n"))
        self.assertEqual(shop.call("/add_product.php"), (200, "Wiersz pierwszy\nERR w drugim\n"))
        self.assertEqual(shop.call("/add_kontrah.php"), (200, ""))
        self.assertEqual(shop.call("/update.php")[0], 500)

    def test_answer_changed_while_running(self):
        shop = self.start()
        self.assertTrue(shop.call("/import.php")[1].startswith("ERR Brak pliku data.xml"))
        result = refshop("answer", "--data", shop.data, "/import.php", "OK 7")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(shop.call("/import.php"), (200, "OK 7\n"))
        refshop("answer", "--data", shop.data, "/import.php", "--clear")
        self.assertTrue(shop.call("/import.php")[1].startswith("ERR Brak pliku data.xml"))

    def test_key_is_checked_before_a_fixed_answer(self):
        shop = self.start(*FIXED)
        self.assertEqual(shop.call("/update.php", "authKey=zly"),
                         (200, "ERR Nieprawidłowy klucz autoryzacji\n"))


class RequestLog(ShopTestCase):
    def test_every_request_is_recorded_in_order_with_its_parameters(self):
        shop = self.start(*FIXED)
        shop.call("/change_status.php", "id=Z%C5%81-17&s=3&authKey=" + KEY + "&s=2")
        shop.call("/update.php", "authKey=zly")
        shop.get("/nic.php?a=1")
        shop.get("/katalog_skryptow//update.php?authKey=" + KEY, method="POST")
        requests = shop.show()["requests"]
        self.assertEqual(
            [(r["method"], r["path"], r["script"], r["auth"], r["status"]) for r in requests],
            [("GET", "/katalog_skryptow/change_status.php", "/change_status.php", "ok", 200),
             ("GET", "/katalog_skryptow/update.php", "/update.php", "wrong", 200),
             ("GET", "/nic.php", None, None, 404),
             ("POST", "/katalog_skryptow/update.php", "/update.php", "ok", 200)])
        first = requests[0]
        # Both "s" are kept, in order; the key is masked; the id arrives decoded.
        self.assertEqual(first["params"],
                         [["id", "ZŁ-17"], ["s", "3"], ["authKey", "***"], ["s", "2"]])
        self.assertEqual(first["target"],
                         "/katalog_skryptow//change_status.php?id=Z%C5%81-17&s=3&authKey=***&s=2")
        self.assertEqual(first["answer"], "OK Zapisano status 3 zamówienia ZŁ-17")
        self.assertEqual(requests[1]["answer"], "ERR Nieprawidłowy klucz autoryzacji")
        self.assertEqual(first["scheme"], "http")
        self.assertTrue(first["time"])


class Https(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="refshop-cert-")
        cls.certificate = Certificate(cls.dir)
        cls.shop = Shop(*FIXED, certificate=cls.certificate).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.shop.__exit__()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def test_client_trusting_the_certificate(self):
        context = self.certificate.client_context()
        self.assertEqual(self.shop.call("/update.php", https_context=context, host="localhost"),
                         (200, "OK 12\n"))
        self.assertEqual(self.shop.call("/update.php", "authKey=zly", https_context=context,
                                        host="localhost"),
                         (200, "ERR Nieprawidłowy klucz autoryzacji\n"))
        self.assertEqual(self.shop.show()["requests"][-1]["scheme"], "https")

    def test_client_not_trusting_the_certificate_fails_and_the_shop_goes_on(self):
        with self.assertRaises(ssl.SSLCertVerificationError):
            self.shop.call("/update.php", https_context=ssl.create_default_context(),
                           host="localhost")
        context = self.certificate.client_context()
        self.assertEqual(self.shop.call("/update.php", https_context=context, host="localhost"),
                         (200, "OK 12\n"))

    def test_certificate_names_localhost_only(self):
        with self.assertRaises(ssl.SSLCertVerificationError):
            self.shop.call("/update.php", https_context=self.certificate.client_context(),
                           host="127.0.0.1")

    def test_plain_http_is_served_beside_https(self):
        self.assertEqual(self.shop.call("/update.php"), (200, "OK 12\n"))
