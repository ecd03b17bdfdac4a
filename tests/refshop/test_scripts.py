"""The scripts that consume documents and the status change, and what the shop then holds."""

import os
import urllib.parse

from tests.refshop.support import KEY, PASSWORD, ShopTestCase, fixture, refshop

DATA = fixture("data.xml")
SUMMARY = ("OK Zaimportowano: 3 grupy, 2 kategorie, 1 cecha rozmiarowa, 1 zamiennik, "
           "1 kontrahent, 2 produkty, 1 cena promocyjna\n")


class Import(ShopTestCase):
    def setUp(self):
        self.shop = self.start()

    def imported(self, data=DATA):
        self.shop.upload("data.xml", data)
        return self.shop.call("/import.php")

    def test_catalogue_is_imported_with_a_summary(self):
        self.assertEqual(self.imported(), (200, SUMMARY))
        held = self.shop.show()
        self.assertEqual([(g["id"], g["name"]) for g in held["groups"]],
                         [(0, "Brak grupy"), (1, "Naczynia"), (7, "Sztućce  i łyżki")])
        self.assertEqual([(c["id"], c["name"], c["parent"], c["level"])
                          for c in held["categories"]],
                         [(12, "Kuchnia", 0, 0), (4000, "Garnki & patelnie", 12, 1)])
        self.assertEqual([(v["id"], v["feature"], v["name"]) for v in held["size_values"]],
                         [(300, 3, "Mały"), (301, 3, "Duży")])
        self.assertEqual(held["substitutes"], [{"product": "0100023", "substitute": "0100007"}])
        customer, = held["customers"]
        self.assertEqual((customer["id"], customer["street"], customer["house"], customer["city"]),
                         ("00017", "ul. Długa", "12a/3", "Warszawa"))
        products = {p["id"]: p for p in held["products"]}
        self.assertEqual(sorted(products), ["0100042", "0100043"])
        cup = products["0100042"]
        self.assertEqual((cup["symbol"], cup["name"], cup["stock"], cup["group_id"],
                          cup["category"]),
                         ("KUB-01", "Kubek  Mały  nowy", 12.0, 1, 4000))
        self.assertEqual([(p["level"], p["net"], p["gross"]) for p in held["prices"]
                          if p["product"] == "0100042"],
                         [(1, 10.0, 12.3), (2, 9.5, 11.69), (3, 9.0, 11.07), (4, 8.5, 10.46),
                          (5, 8.0, 9.84)])
        self.assertEqual([(p["product"], p["position"], p["file"]) for p in held["photos"]],
                         [("0100042", 1, "kubek.jpg"), ("0100042", 2, "kubek_2.jpg")])
        field, = held["extra_fields"]
        self.assertEqual((field["owner_kind"], field["owner"], field["label"], field["value"]),
                         ("customer", "00017", "Uwagi", "Stały klient <VIP>"))
        promotion, = held["promotions"]
        self.assertEqual((promotion["product"], promotion["date_to"], promotion["net_after"]),
                         ("0100042", "2024-03-31", 8.0))
        self.assertEqual(held["imports"][0]["summary"], SUMMARY[3:-1])
        self.assertEqual(held["missing_images"], ["kubek.jpg", "kubek_2.jpg"])

    def test_images_received_are_matched_with_the_photos(self):
        self.imported()
        self.shop.upload("kubek.jpg", b"\xff\xd8", "/katalog_obrazkow")
        self.assertEqual(self.shop.show()["missing_images"], ["kubek_2.jpg"])

    def test_empty_store(self):
        # What the plug-in sends for a store with nothing in it.
        empty = (b'<?xml version="1.0" encoding="utf-8"?>\n<katalog>\n<GrupyTowarowe>\n'
                 b'<GrupaGlowna id="0" nazwa="Brak grupy"></GrupaGlowna>\n</GrupyTowarowe>\n'
                 b'<Kategorie>\n</Kategorie>\n<produkty>\n</produkty>\n</katalog>\n')
        self.assertEqual(self.imported(empty),
                         (200, "OK Zaimportowano: 1 grupa, 0 kategorii, 0 produktów\n"))

    def test_next_catalogue_replaces_the_sections_it_holds(self):
        self.imported()
        smaller = DATA.replace(b'<produkt id="0100043"', b'<produkt id="0100044"')
        start, end = smaller.index(b"<Kontrahenci>"), smaller.index(b"<produkty>")
        smaller = smaller[:start] + smaller[end:]  # no customer section this time
        self.assertEqual(self.imported(smaller)[0], 200)
        held = self.shop.show()
        self.assertEqual({p["id"]: p["shop_number"] for p in held["products"]},
                         {"0100042": 1, "0100044": 3})
        self.assertEqual([c["id"] for c in held["customers"]], ["00017"])

    # (what is wrong, change of the good document, answer): the schema's message
    # with the line of the fault
    INVALID = "ERR Plik data.xml niezgodny ze schematem: "
    CONTENT_CASES = [
        ("price with a comma", (b'cena="10.00"', b'cena="10,00"'),
         INVALID + "Element 'produkt', attribute 'cena': [facet 'pattern'] The value '10,00' is not "
         "accepted by the pattern '-?[0-9]+\\.[0-9]{2}'. (wiersz 30, kolumna 1)"),
        ("stock not a number", (b'dostepny="0.00"', b'dostepny="nan"'),
         INVALID + "Element 'produkt', attribute 'dostepny': [facet 'pattern'] The value 'nan' is not "
         "accepted by the pattern '-?[0-9]+\\.[0-9]{2}'. (wiersz 33, kolumna 1)"),
        ("product without id", (b'<produkt id="0100043" ', b'<produkt '),
         INVALID + "Element 'produkt': The attribute 'id' is required but missing. (wiersz 33, kolumna 1)"),
        ("unknown section", (b"<katalog>\n", b"<katalog>\n<Magazyny>\n</Magazyny>\n"),
         INVALID + "Element 'Magazyny': This element is not expected. Expected is ( GrupyTowarowe ). "
         "(wiersz 3, kolumna 1)"),
        ("unknown element", (b"</produkty>", b"<towar/>\n</produkty>"),
         INVALID + "Element 'towar': This element is not expected. Expected is ( produkt ). "
         "(wiersz 35, kolumna 1)"),
        ("section repeated", (b"</Kategorie>\n", b"</Kategorie>\n<Kategorie>\n</Kategorie>\n"),
         INVALID + "Element 'Kategorie': This element is not expected. Expected is one of ( Rozmiarowka, "
         "Zamienniki, Kontrahenci, produkty ). (wiersz 12, kolumna 1)"),
        ("promotion date", (b'data_do="2024-03-31"', b'data_do="31.03.2024"'),
         INVALID + "Element 'CennikPromocyjny', attribute 'data_do': [facet 'pattern'] The value "
         "'31.03.2024' is not accepted by the pattern '[0-9]{4}-[0-9]{2}-[0-9]{2}'. (wiersz 37, kolumna 1)"),
        ("product twice", (b'<produkt id="0100043"', b'<produkt id="0100042"'),
         INVALID + "Element 'produkt': Duplicate key-sequence ['0100042'] in unique identity-constraint "
         "'ProductIdentifiersAreUnique'. (wiersz 33, kolumna 1)"),
    ]

    def test_content_faults_are_refused_and_nothing_changes(self):
        self.imported()
        before = self.shop.show()["products"]
        for label, (old, new), answer in self.CONTENT_CASES:
            with self.subTest(label):
                self.assertIn(old, DATA)
                self.assertEqual(self.imported(DATA.replace(old, new, 1)), (200, answer + "\n"))
        self.assertEqual(self.shop.show()["products"], before)

    def test_required_sections(self):
        without_products = DATA[:DATA.index(b"<produkty>")] + b"</katalog>\n"
        self.assertEqual(self.imported(without_products),
                         (200, "ERR Plik data.xml niezgodny ze schematem: Element 'katalog': Missing "
                               "child element(s). Expected is ( produkty ). (wiersz 2, kolumna 1)\n"))
        renamed = DATA.replace(b"<katalog>", b"<catalog>").replace(b"</katalog>", b"</catalog>")
        self.assertEqual(self.imported(renamed),
                         (200, "ERR Plik data.xml niezgodny ze schematem: Element 'catalog': No matching "
                               "global declaration available for the validation root. (wiersz 2, kolumna 1)\n"))


class Update(ShopTestCase):
    def test_update_changes_the_products_held(self):
        shop = self.start()
        shop.upload("data.xml", DATA)
        shop.call("/import.php")
        shop.upload("upd.xml", fixture("upd.xml"))
        self.assertEqual(shop.call("/update.php"),
                         (200, "OK Zaktualizowano: 1 produkt, 1 nieznany produkt\n"))
        held = shop.show()
        cup = next(p for p in held["products"] if p["id"] == "0100042")
        self.assertEqual((cup["stock"], cup["name"]), (5.0, "Kubek  Mały  nowy"))
        self.assertEqual([(p["net"], p["gross"]) for p in held["prices"]
                          if p["product"] == "0100042" and p["level"] == 1], [(11.0, 13.53)])
        self.assertEqual(len(held["promotions"]), 1)  # no promotion section: kept

    def test_a_sale_unit_is_kept_apart_from_its_product(self):
        shop = self.start()
        shop.upload("data.xml", DATA)
        shop.call("/import.php")
        unit = ('<produkt id="0100042" symbol="KUB-01-Z6" indeks="" idmag="0" cena="60.00" '
                'cena2="57.00" cena3="54.00" cena4="51.00" cena5="48.00" vat="23" dostepny="2.00" '
                'grupa="1" nazwaGrupy="" jm="szt" kategoria="4000" klucz="K1" termin="" '
                'cena1b="73.80" cena2b="70.11" cena3b="66.42" cena4b="62.73" cena5b="59.04" '
                'mnoznik="6.00" symbol_oryg="KUB-01" ></produkt>\n')
        stray = unit.replace('0100042', '0100077').replace('KUB-01-Z6', 'X-Z6')
        document = fixture("upd.xml").replace(b"</produkty>", (unit + stray).encode() + b"</produkty>")
        for _ in range(2):  # the same unit again replaces it
            shop.upload("upd.xml", document)
            self.assertEqual(shop.call("/update.php"),
                             (200, "OK Zaktualizowano: 1 produkt, 1 jednostka sprzedaży, "
                                   "2 nieznane produkty\n"))
        held = shop.show()
        self.assertEqual(held["units"], [{
            "product": "0100042", "symbol": "KUB-01-Z6", "original_symbol": "KUB-01",
            "multiplier": 6.0, "stock": 2.0, "unit": "szt", "net": 60.0, "gross": 73.8}])
        self.assertEqual(len(held["unit_prices"]), 5)
        cup = next(p for p in held["products"] if p["id"] == "0100042")
        self.assertEqual((cup["symbol"], cup["stock"]), ("KUB-01", 5.0))
        self.assertEqual([(p["net"], p["gross"]) for p in held["prices"]
                          if p["product"] == "0100042" and p["level"] == 1], [(11.0, 13.53)])
        self.assertIn("Sale units (1)", refshop("show", "--data", shop.data).stdout)

    def test_a_malformed_update_is_refused_and_changes_nothing(self):
        shop = self.start()
        shop.upload("data.xml", DATA)
        shop.call("/import.php")
        before = shop.show()["products"]
        shop.upload("upd.xml", fixture("upd.xml").replace(b"</produkty>", b"</produkt>"))
        status, answer = shop.call("/update.php")
        self.assertEqual(status, 200)
        self.assertTrue(answer.startswith("ERR Błędny XML w pliku upd.xml: "), answer)
        self.assertEqual(shop.show()["products"], before)


class Push(ShopTestCase):
    def test_pushed_product_gets_the_shops_number_once(self):
        shop = self.start()
        shop.upload("data.xml", DATA)
        shop.call("/import.php")
        shop.upload("product.xml", fixture("product.xml"))
        self.assertEqual(shop.call("/add_product.php"), (200, "OK 3\n"))
        self.assertEqual(shop.call("/add_product.php"), (200, "OK 3\n"))
        talerz = next(p for p in shop.show()["products"] if p["id"] == "0000005")
        self.assertEqual((talerz["name"], talerz["shop_number"]), ("Talerz głęboki", 3))

    def test_pushed_customer_with_individual_prices(self):
        shop = self.start()
        shop.upload("kontrahent.xml", fixture("kontrahent.xml"))
        self.assertEqual(shop.call("/add_kontrah.php"), (200, "OK 1\n"))
        held = shop.show()
        self.assertEqual([(c["id"], c["city"]) for c in held["customers"]], [("00044", "Kraków")])
        price, = held["individual_prices"]
        self.assertEqual((price["customer"], price["product"], price["net"]),
                         ("00044", "0100042", 7.5))

    def test_push_documents_without_a_record(self):
        shop = self.start()
        shop.upload("product.xml", b'<?xml version="1.0" encoding="utf-8"?>\n<katalog>\n'
                                   b'<produkty>\n</produkty>\n</katalog>\n')
        self.assertEqual(shop.call("/add_product.php"),
                         (200, "ERR Plik product.xml nie zawiera produktu\n"))
        shop.upload("kontrahent.xml", b'<?xml version="1.0" encoding="utf-8"?>\n<katalog>\n'
                                      b'<kontrahenci>\n</kontrahenci>\n<cennikInd>\n'
                                      b'</cennikInd>\n</katalog>\n')
        self.assertEqual(shop.call("/add_kontrah.php"),
                         (200, "ERR Plik kontrahent.xml nie zawiera kontrahenta\n"))


    def test_push_documents_that_are_missing_or_malformed_are_refused(self):
        product, customer = fixture("product.xml"), fixture("kontrahent.xml")
        two_products = product.replace(b"</produkty>", product[product.index(b"<produkt "):
                                                              product.index(b"</produkty>")]
                                       + b"</produkty>")
        cases = [  # (script, document uploaded or None, answer)
            ("/add_product.php", None, "ERR Brak pliku product.xml w katalogu /"),
            ("/add_kontrah.php", None, "ERR Brak pliku kontrahent.xml w katalogu /"),
            ("/add_product.php", product.replace(b"</produkty>", b""),
             "ERR Błędny XML w pliku product.xml: "),
            ("/add_kontrah.php", customer.replace(b'nazwa="Anna Nowak"', b'nazwa="Anna & Nowak"'),
             "ERR Błędny XML w pliku kontrahent.xml: "),
            ("/add_product.php", two_products,
             "ERR Plik product.xml niezgodny ze schematem: "),
        ]
        for script, document, answer in cases:
            with self.subTest(script=script, answer=answer):
                shop = self.start()
                name = "product.xml" if script == "/add_product.php" else "kontrahent.xml"
                if document is not None:
                    shop.upload(name, document)
                status, text = shop.call(script)
                self.assertEqual(status, 200)
                self.assertTrue(text.startswith(answer), text)
                held = shop.show()
                self.assertEqual((held["products"], held["customers"], held["individual_prices"]),
                                 ([], [], []))


class StatusChange(ShopTestCase):
    def test_status_changes(self):
        shop = self.start()
        key = "&authKey=" + KEY
        for query, answer in [
            ("id=Z-1&s=2" + key, "OK Zapisano status 2 zamówienia Z-1"),
            ("id=Z-1&s=4" + key + "&s=3", "OK Zapisano status 4 zamówienia Z-1"),
            ("id=Z%2F2&s=5&uwagi=P%C5%82atno%C5%9B%C4%87%3A%20got%C3%B3wka&nrKontr=17" + key,
             "OK Zapisano status 5 zamówienia Z/2"),
            ("s=2" + key, "ERR Brak parametru id"),
            ("id=Z-1" + key, "ERR Brak parametru s"),
            ("id=Z-1&s=gotowe" + key, 'ERR Parametr s="gotowe" nie jest liczbą'),
        ]:
            with self.subTest(query):
                self.assertEqual(shop.call("/change_status.php", query), (200, answer + "\n"))
        self.assertEqual(
            [(s["order_id"], s["status"], s["workstation"], s["remarks"], s["customer"])
             for s in shop.show()["order_statuses"]],
            [("Z-1", 2, None, None, None), ("Z-1", 4, 3, None, None),
             ("Z/2", 5, None, "Płatność: gotówka", 17)])

    def test_host_bytes_are_kept_as_received_and_each_order_has_its_history(self):
        shop = self.start()
        # What the plug-in sends: the host's own bytes, "ł" as 0x92, "ś" as 0x9E.
        remarks = "P%92atne%20%26%20wys%92ane%2C%20%9Er%A2d."
        query = "id=Z%9E1&s=3&uwagi=" + remarks + "&nrKontr=1002&authKey=" + KEY + "&s=2"
        self.assertEqual(shop.call("/change_status.php", query), (200, "OK Zapisano status 3 zamówienia Zś1\n"))
        shop.call("/change_status.php", "id=Z-9&s=1&authKey=" + KEY)
        shop.call("/change_status.php", "id=Z%9E1&s=6&authKey=" + KEY)
        held = shop.show()["order_statuses"]
        self.assertEqual(bytes.fromhex(held[0]["remarks_hex"]), urllib.parse.unquote_to_bytes(remarks))
        self.assertEqual((held[0]["remarks"], held[0]["workstation"], held[0]["customer"]),
                         ("Płatne & wysłane, śród.", 2, 1002))
        text = refshop("show", "--data", shop.data).stdout
        history = text[text.index("Status history"):]
        self.assertIn("Status history (2 orders)\n  order Zś1\n", history)
        lines = history.splitlines()
        self.assertRegex(lines[2], r"^    \S+ \S+  status 3  workstation 2, customer 1002, remarks Płatne")
        self.assertRegex(lines[3], r"^    \S+ \S+  status 6$")
        self.assertEqual(lines[4], "  order Z-9")


class Secrets(ShopTestCase):
    def test_password_and_key_are_never_written(self):
        shop = self.start()
        shop.upload("data.xml", DATA)
        shop.call("/import.php")
        shop.call("/import.php", "authKey=zly")
        text = refshop("show", "--data", shop.data)
        self.assertEqual(text.returncode, 0, text.stderr)
        self.assertIn("Requests (2)", text.stdout)
        self.assertEqual(shop.stop(), 0)
        self.assertIn("refshop: stopped", shop.stdout)
        written = [shop.stdout, shop.stderr, text.stdout, text.stderr]
        for name in os.listdir(shop.data):
            path = os.path.join(shop.data, name)
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    written.append(f.read().decode("utf-8", "replace"))
        self.assertTrue(any("shop.sqlite" in n for n in os.listdir(shop.data)))
        for secret in (PASSWORD, KEY):
            for content in written:
                self.assertNotIn(secret, content)
