"""A short summary of what the reference shop holds, for the demo.

Usage: /usr/bin/python3 scripts/shop_summary.py DATA_DIR
(reads `refshop show --json`; run it from the repository root).
"""

import json
import subprocess
import sys


def main():
    data = sys.argv[1]
    shown = subprocess.run(
        ["refshop/bin/refshop", "show", "--data", data, "--json"],
        check=True, capture_output=True, text=True).stdout
    shop = json.loads(shown)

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
