"""The document schemas of docs/schemas: each accepts what the plug-in writes
and refuses a broken document of its kind, naming the line of the fault."""

import importlib.util
import os
import unittest

from tests.refshop.support import REPO, fixture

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

    def test_other_files_are_not_checked(self):
        self.assertIsNone(validation.first_violation(b"<cokolwiek/>", "kubek.jpg"))
        self.assertIsNone(validation.first_violation(b"<cokolwiek/>", "Cennik11.xml"))


if __name__ == "__main__":
    unittest.main()
