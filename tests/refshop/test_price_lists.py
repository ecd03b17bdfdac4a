"""Price lists arriving over FTP: read and kept per list number as they arrive."""

from tests.refshop.support import ShopTestCase, refshop

HEADER = b'<?xml version="1.0" encoding="utf-8"?>\n<katalog>\n'


def price_list(*products):
    return HEADER + b"".join(products) + b"</katalog>\n"


def product(number, price, discount, name="Kawa"):
    return ('<produkt id="00%05d" symbol="K&amp;1" indeks="I1" idmag="0" nazwa="%s" cena="%.2f" '
            'cena2="%.2f" rabat="%.2f" vat="23" dostepny="0.00" grupa="2" jm="szt" kategoria="3" '
            '></produkt>\n' % (number, name, price, price - 1, discount)).encode()


class PriceLists(ShopTestCase):
    def setUp(self):
        self.shop = self.start("--doc-dir", "path_ftp/", "--price-list-dir", "cenniki/")

    def lists(self):
        held = self.shop.show()
        items = {}
        for item in held["price_list_items"]:
            items.setdefault(item["list"], []).append(
                (item["product"], item["price"], item["price2"], item["discount"]))
        return {l["number"]: l["products"] for l in held["price_lists"]}, items

    def test_a_list_is_kept_under_its_number_with_its_products(self):
        self.shop.upload("Cennik1.xml", price_list(product(12, 8.0, 20), product(7, 10.0, 0)),
                         "/cenniki")
        self.shop.upload("Cennik10.xml", price_list(product(12, 5.0, 50)), "/cenniki")
        numbers, items = self.lists()
        self.assertEqual(numbers, {1: 2, 10: 1})
        self.assertEqual(items, {1: [("0000012", 8.0, 7.0, 20.0), ("0000007", 10.0, 9.0, 0.0)],
                                 10: [("0000012", 5.0, 4.0, 50.0)]})
        item = self.shop.show()["price_list_items"][0]
        self.assertEqual((item["symbol"], item["stock"], item["unit"], item["category"]),
                         ("K&1", 0.0, "szt", 3))
        # A list that arrives again replaces what its number held.
        self.shop.upload("Cennik1.xml", price_list(product(3, 1.0, 5)), "/cenniki")
        numbers, items = self.lists()
        self.assertEqual(numbers, {1: 1, 10: 1})
        self.assertEqual(items[1], [("0000003", 1.0, 0.0, 5.0)])
        self.assertIn("Price lists (2)", refshop("show", "--data", self.shop.data).stdout)

    def test_refused_lists_change_nothing(self):
        self.shop.upload("Cennik2.xml", price_list(product(12, 8.0, 20)), "/cenniki")
        cases = [
            (HEADER, "Błędny XML w pliku Cennik2.xml: no element found"),
            (price_list(product(1, 1.0, 0).replace(b'cena="1.00"', b'cena="1,00"')),
             "niezgodny ze schematem: Element 'produkt', attribute 'cena'"),
            (price_list(product(1, 1.0, 0).replace(b' rabat="0.00"', b"")),
             "The attribute 'rabat' is required but missing"),
            (price_list(b"<towar/>\n"), "Element 'towar': This element is not expected"),
            (price_list(product(1, 1.0, 0), product(1, 2.0, 0)),
             "element produkt o id 0000001 powtórzony"),
        ]
        for data, reason in cases:
            with self.subTest(reason=reason):
                self.shop.upload("Cennik2.xml", data, "/cenniki")
                self.assertIn(reason, self.shop.show()["files"][-1]["check_result"])
                self.assertEqual(self.lists(), ({2: 1}, {2: [("0000012", 8.0, 7.0, 20.0)]}))

    def test_only_the_ten_lists_in_the_price_list_directory_count(self):
        document = price_list(product(12, 8.0, 20))
        self.shop.upload("Cennik1.xml", document, "/path_ftp")
        self.shop.upload("Cennik11.xml", document, "/cenniki")
        self.shop.upload("Cennik0.xml", document, "/cenniki")
        self.assertEqual(self.lists(), ({}, {}))
        self.assertEqual([f["check_result"] for f in self.shop.show()["files"]], ["ok"] * 3)
