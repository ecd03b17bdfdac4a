#!/usr/bin/env python3
"""A short catalogue exporter in Python, the yardstick of bench/yardsticks.py.

It reads the same store files as the development host (docs/store.md) and
writes a document of the same shape as the plug-in's "data.xml": the frame,
the groups, the categories and one "produkt" element per exported product,
with the same attributes. The standard library only.

    python_exporter.py STORE_DIR OUTPUT --mode standard|photos|collected

standard: warehouse 0's products in stock; photos: every warehouse's
products in stock with the photo of the additional field "foto"; collected: the products of warehouses 0 and
1 merged by symbol, their stocks added up.
"""
import argparse
import os
import sys
from xml.sax.saxutils import quoteattr

ESCAPES = {'"': '"', "\\": "\\", "n": "\n", "r": "\r", "t": "\t"}


def blocks(path):
    """Yields (section, {key: value}) for each [section] of a store file."""
    if not os.path.exists(path):
        return
    section, entries = None, None
    with open(path, encoding="utf-8-sig") as lines:
        for line in lines:
            line = line.strip()
            if not line or line[0] == "#":
                continue
            if line[0] == "[":
                if section is not None:
                    yield section, entries
                section, entries = line[1:-1].split(" ", 1)[0], {}
                continue
            key, _, value = line.partition("=")
            value = value.strip()
            if value[:1] == '"':
                out, i = [], 1
                while value[i] != '"':
                    if value[i] == "\\":
                        i += 1
                        if value[i] == "x":
                            out.append(chr(int(value[i + 1:i + 3], 16)))
                            i += 2
                        else:
                            out.append(ESCAPES[value[i]])
                    else:
                        out.append(value[i])
                    i += 1
                value = "".join(out)
            entries[key.strip()] = value
    if section is not None:
        yield section, entries


def number(entries, key, default="0"):
    return float(entries.get(key) or default)


def element(product, photo, stock):
    get = product.get
    prices = [number(product, "net_price.%d" % i) for i in range(1, 6)]
    gross = [number(product, "gross_price.%d" % i) for i in range(1, 6)]
    attributes = [
        ("id", "%02d%05d" % (int(get("warehouse", 0)), int(get("number", 0)))),
        ("symbol", get("symbol", "")), ("indeks", get("index_code", "")), ("idmag", get("warehouse", "0")),
        ("nazwa", get("name", "")), ("grupa", get("group", "0")), ("kategoria", get("category", "0")),
        ("cena", "%.2f" % prices[0]), ("cena2", "%.2f" % prices[1]), ("cena3", "%.2f" % prices[2]),
        ("cena4", "%.2f" % prices[3]), ("cena5", "%.2f" % prices[4]), ("vat", get("vat_rate", "0")),
        ("dostepny", "%.2f" % stock), ("foto", photo), ("dataZmian", get("change_date", "")),
        ("masa", "%.3f" % number(product, "mass")), ("producent", get("producer", "")), ("termin", ""),
        ("nazwa_skrocona", get("short_name", "")), ("nieaktywny", "0"),
        ("cena1b", "%.2f" % gross[0]), ("cena2b", "%.2f" % gross[1]), ("cena3b", "%.2f" % gross[2]),
        ("cena4b", "%.2f" % gross[3]), ("cena5b", "%.2f" % gross[4]), ("jednostka_przel", ""),
        ("opis", get("description", "")), ("stan_min", "%.2f" % number(product, "min_stock")),
        ("w_paczce", "0"), ("jm", get("unit", "")), ("klucz", get("key", "")),
    ]
    return "<produkt " + " ".join("%s=%s" % (name, quoteattr(value)) for name, value in attributes) + ">\n</produkt>\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("store")
    parser.add_argument("output")
    parser.add_argument("--mode", choices=["standard", "photos", "collected"], default="standard")
    args = parser.parse_args()
    store = args.store

    photos = {}
    if args.mode == "photos":
        for _, field in blocks(os.path.join(store, "extra_fields.txt")):
            if field.get("name") == "foto":
                photos.setdefault((field.get("owner_sub", "0"), field.get("owner_number")),
                                  os.path.basename(field.get("value", "")))
    with open(args.output, "w", encoding="utf-8", newline="\n") as out:
        out.write('<?xml version="1.0" encoding="utf-8"?>\n<katalog>\n<GrupyTowarowe>\n')
        for _, group in blocks(os.path.join(store, "groups.txt")):
            out.write('<GrupaGlowna id="%s" nazwa=%s></GrupaGlowna>\n' % (group["number"], quoteattr(group["name"])))
        out.write("</GrupyTowarowe>\n<Kategorie>\n")
        for _, category in blocks(os.path.join(store, "categories.txt")):
            out.write("<Kategoria id=\"%s\" nazwa=%s/>\n" % (category.get("id", "0"), quoteattr(category["name"])))
        out.write("</Kategorie>\n<produkty>\n")
        collected, order = {}, []
        for _, product in blocks(os.path.join(store, "products.txt")):
            warehouse = product.get("warehouse", "0")
            stock = number(product, "stock")
            if "web" in product.get("flags", ""):
                continue
            if args.mode == "collected":
                if warehouse not in ("0", "1"):
                    continue
                symbol = product.get("symbol", "")
                if symbol and symbol in collected:
                    collected[symbol][1] += stock
                else:
                    entry = [product, stock]
                    order.append(entry)
                    if symbol:
                        collected[symbol] = entry
                continue
            if stock <= 0 or (args.mode == "standard" and warehouse != "0"):
                continue
            photo = photos.get((warehouse, product.get("number")), "")
            out.write(element(product, photo, stock))
        for product, stock in order:
            out.write(element(product, "", stock))
        out.write("</produkty>\n</katalog>\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
