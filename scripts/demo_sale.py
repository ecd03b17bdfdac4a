"""The demo's sale in the host: one product's stock and price changed in the store files.

Usage: /usr/bin/python3 scripts/demo_sale.py STORE_DIR WAREHOUSE NUMBER SOLD NET GROSS
Takes SOLD off the stock of the product (WAREHOUSE, NUMBER) in STORE_DIR/products.txt
and gives it the level 1 prices NET and GROSS, as the host's sale and price change
would; the rest of the file stays as it is.
"""

import sys
from decimal import Decimal


def change(lines, warehouse, number, sold, net, gross):
    out, record, found = [], {}, False
    for line in lines:
        key, sep, value = line.partition("=")
        key, value = key.strip(), value.strip()
        if line.strip() == "[product]":
            record = {}
        elif sep:
            record[key] = value
        chosen = record.get("warehouse") == warehouse and record.get("number") == number
        if chosen and sep and key == "stock":
            line = "stock = %s\n" % (Decimal(value) - Decimal(sold))
            found = True
        elif chosen and sep and key == "net_price.1":
            line = "net_price.1 = %s\n" % net
        elif chosen and sep and key == "gross_price.1":
            line = "gross_price.1 = %s\n" % gross
        out.append(line)
    if not found:
        sys.exit("no product %s/%s with a stock in the store" % (warehouse, number))
    return out


def main():
    store, warehouse, number, sold, net, gross = sys.argv[1:7]
    path = store + "/products.txt"
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    with open(path, "w", encoding="utf-8") as f:
        f.writelines(change(lines, warehouse, number, sold, net, gross))


if __name__ == "__main__":
    main()
