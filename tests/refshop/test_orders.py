"""The shop's orders: added in readable form, answered by the order script as the order
file (read back with a real XML parser) until the shop hears a status change."""

import json
import xml.etree.ElementTree as ET

from tests.refshop.support import ShopTestCase, refshop

ORDER = {
    "id": "Z-17", "date": "2026-12-01",
    "customer": {"name": "Anna Żak & syn <sklep>", "email": "anna@example.com", "nip": ""},
    "items": [{"symbol": "KAW-001", "name": "Kawa \"Mocna\"", "quantity": "1.5", "price": "10"},
              {"name": "Opakowanie", "quantity": 1, "price": "0.5"}],
    "remarks": "Dzwonić\nprzed 9",
}


def orders_of(answer):
    root = ET.fromstring(answer.encode("utf-8"))
    assert root.tag == "zamowienia", root.tag
    return root.findall("zamowienie")


class Orders(ShopTestCase):
    def add(self, shop, order, *extra):
        return refshop("add-order", "--data", shop.data, *extra, "-",
                       input=json.dumps(order, ensure_ascii=False))

    def test_an_order_is_handed_out_until_a_status_change_is_heard(self):
        shop = self.start()
        status, answer = shop.call("/edi_order.php")
        self.assertEqual((status, orders_of(answer)), (200, []), "no orders: an empty root")
        self.assertEqual(self.add(shop, ORDER).returncode, 0)
        self.assertEqual(self.add(shop, dict(ORDER, id="Z-18")).returncode, 0)
        self.assertEqual(shop.call("/edi_order.php", "authKey=zly"),
                         (200, "ERR Nieprawidłowy klucz autoryzacji\n"))
        for _ in range(2):  # a failed import on the host's side loses nothing
            self.assertEqual([o.get("id") for o in orders_of(shop.call("/edi_order.php")[1])],
                             ["Z-17", "Z-18"])
        self.assertEqual(shop.call("/change_status.php", "id=Z-17&s=2&authKey=klucz-Abc123")[0], 200)
        self.assertEqual([o.get("id") for o in orders_of(shop.call("/edi_order.php")[1])], ["Z-18"])
        self.assertEqual([(o["id"], o["state"]) for o in shop.show()["orders"]],
                         [("Z-17", "status 2"), ("Z-18", "handed out")])

    def test_every_field_arrives_escaped_and_whole(self):
        shop = self.start()
        self.add(shop, ORDER)
        [order] = orders_of(shop.call("/edi_order.php")[1])
        self.assertEqual((order.get("id"), order.get("data")), ("Z-17", "2026-12-01"))
        customer = order.find("klient")
        self.assertEqual(dict(customer.attrib),
                         {"nazwa": "Anna Żak & syn <sklep>", "email": "anna@example.com"})
        self.assertEqual([dict(i.attrib) for i in order.findall("pozycja")],
                         [{"symbol": "KAW-001", "nazwa": "Kawa \"Mocna\"", "ilosc": "1.5",
                           "cena": "10"},
                          {"nazwa": "Opakowanie", "ilosc": "1", "cena": "0.5"}])
        self.assertEqual(order.find("uwagi").text, "Dzwonić\nprzed 9")

    def test_an_order_that_the_host_could_not_read_is_refused_when_added(self):
        shop = self.start()
        faults = [
            ({"id": ""}, "id"),
            ({"id": "X" * 17}, "id"),
            ({"date": "1.12.2026"}, "date"),
            ({"customer": {"email": "a@b"}}, "customer"),
            ({"customer": {"name": "A", "city": "B"}}, "unknown key city"),
            ({"items": []}, "items"),
            ({"items": [{"name": "a", "quantity": "0", "price": "1"}]}, "quantity"),
            ({"items": [{"name": "a", "quantity": "1", "price": "1,5"}]}, "price"),
            ({"items": [{"quantity": "1", "price": "1"}]}, "no name"),
        ]
        for change, reason in faults:
            with self.subTest(change=change):
                result = self.add(shop, dict(ORDER, **change))
                self.assertEqual(result.returncode, 1)
                self.assertIn(reason, result.stderr)
        self.assertEqual(shop.show()["orders"], [])

    def test_the_sample_orders_and_an_id_given_on_the_command_line(self):
        shop = self.start()
        self.assertEqual(refshop("add-order", "--data", shop.data, "--sample").returncode, 0)
        self.assertEqual(self.add(shop, ORDER, "--id", "Z-99").returncode, 0)
        self.assertEqual([o.get("id") for o in orders_of(shop.call("/edi_order.php")[1])],
                         ["WWW-1001", "WWW-1002", "Z-99"])
