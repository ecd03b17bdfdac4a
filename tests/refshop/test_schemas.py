"""The document schemas of docs/schemas: each accepts what the plug-in writes
and refuses a broken document of its kind, naming the line of the fault."""

import importlib.util
import os
import unittest

from tests.refshop.support import REPO, ShopTestCase, fixture, refshop

# The shop's own module, loaded from its file: the tests run from the top of
# the source tree, where "refshop" names the folder around the package.
_module_source = importlib.util.spec_from_file_location(
    "shop_validation", os.path.join(REPO, "refshop", "refshop", "validation.py"))
validation = importlib.util.module_from_spec(_module_source)
_module_source.loader.exec_module(validation)


class Schemas(unittest.TestCase):
    # (document, change that breaks it, line of the fault)
    BROKEN = [
        ("data.xml", (b'cena="10.00"', b'cena="10,00"'), 30),
        ("towary.xml", (b'dostepny="40.00"', b'dostepny="40"'), 6),
        ("upd.xml", (b'<produkt id="0100099" ', b'<produkt '), 5),
        ("Cennik1.xml", (b'rabat="5.00"', b'rabat="5%"'), 3),
        ("product.xml", (b'dataZmian="2024-04-01"', b'dataZmian="01.04.2024"'), 4),
        ("kontrahent.xml", (b'<kontrahent id="00044"', b'<kontrahent id="44"'), 4),
        ("zamowienia.xml", (b'ilosc="2"', b'ilosc="2,5"'), 5),
    ]

    def test_every_document_kind_fits_its_schema(self):
        for name, _, _ in self.BROKEN:
            with self.subTest(name):
                self.assertIsNone(validation.first_violation(fixture(name), name))

    def test_a_broken_document_is_refused_at_its_line(self):
        for name, (old, new), line in self.BROKEN:
            with self.subTest(name):
                document = fixture(name)
                self.assertIn(old, document)
                violation = validation.first_violation(document.replace(old, new, 1), name)
                self.assertIsNotNone(violation)
                self.assertEqual(violation[1], line, violation[0])

    def test_the_shops_order_file_fits_its_schema(self):
        schema = validation.etree.XMLSchema(validation.etree.parse(
            os.path.join(validation.SCHEMA_DIR, "orders.xsd")))
        with open(os.path.join(REPO, "tests", "refshop", "fixtures", "zamowienia.xml"), "rb") as f:
            self.assertTrue(schema.validate(validation.etree.fromstring(f.read())))

    def test_other_files_are_not_checked(self):
        self.assertIsNone(validation.first_violation(b"<cokolwiek/>", "kubek.jpg"))
        self.assertIsNone(validation.first_violation(b"<cokolwiek/>", "Cennik11.xml"))


if __name__ == "__main__":
    unittest.main()


class OrderFile(ShopTestCase):
    def test_what_the_order_script_answers_fits_the_order_schema(self):
        shop = self.start()
        self.assertEqual(refshop("add-order", "--data", shop.data, "--sample").returncode, 0)
        status, answer = shop.call("/edi_order.php")
        self.assertEqual(status, 200)
        self.assertIn("<zamowienie ", answer)
        self.assertIsNone(validation.first_violation(answer.encode("utf-8"), "zamowienia.txt"))
