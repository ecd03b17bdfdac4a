"""A short summary of what the reference shop holds, for the demo.

Usage: /usr/bin/python3 scripts/shop_summary.py DATA_DIR
       /usr/bin/python3 scripts/shop_summary.py DATA_DIR --product ID
(reads `refshop show --json`; run it from the repository root). With --product,
one line: that product's stock and level 1 prices ("cena", "cena1b").
"""

import json
import subprocess
import sys


def shop_of(data):
    shown = subprocess.run(
        ["refshop/bin/refshop", "show", "--data", data, "--json"],
        check=True, capture_output=True, text=True).stdout
    return json.loads(shown)


def product_line(shop, pid):
    product = next((p for p in shop["products"] if p["id"] == pid), None)
    if product is None:
        return "  %s: not in the shop" % pid
    price = next((p for p in shop["prices"] if p["product"] == pid and p["level"] == 1), {})
    return "  %s  %s  stock %s  cena %s  cena1b %s" % (
        pid, product["symbol"], product["stock"], price.get("net"), price.get("gross"))


def main():
    data = sys.argv[1]
    shop = shop_of(data)
    if sys.argv[2:3] == ["--product"]:
        print(product_line(shop, sys.argv[3]))
        return

    print("What the shop received and holds now (refshop show --data %s):" % data)
    for entry in shop["imports"]:
        print("  import  %s  %s: %s" % (entry["time"], entry["document"], entry["summary"]))
    documents = [f for f in shop["files"] if f["kind"] == "document"]
    images = [f for f in shop["files"] if f["kind"] == "image"]
    print("  documents received: %d, images received: %d" % (len(documents), len(images)))
    for image in images:
        print("    %s/%s (%d bytes)" % (image["directory"], image["name"], image["size"]))
    print("  groups: %d, categories: %d, customers: %d, promotions: %d"
          % (len(shop["groups"]), len(shop["categories"]), len(shop["customers"]),
             len(shop["promotions"])))
    print("  products: %d" % len(shop["products"]))
    for product in shop["products"]:
        print("    %s  %-8s  stock %-7s  %s" % (product["id"], product["symbol"],
                                                 product["stock"], product["name"]))
    for price_list in shop.get("price_lists", []):
        print("  price list %d: %d products (Cennik%d.xml)"
              % (price_list["number"], price_list["products"], price_list["number"]))
    missing = shop.get("missing_images") or []
    if missing:
        print("  photos named by products that never arrived: %d" % len(missing))


if __name__ == "__main__":
    main()
