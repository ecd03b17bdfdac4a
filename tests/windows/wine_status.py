"""Order statuses on both builds against the reference shop.

Runs under Debian's /usr/bin/python3:

    wine_status.py --wine WINE --prefix PREFIX --bin WINDOWS_BIN --linux-devhost DEVHOST
                   --compare RUN_COMPARISON --refshop REFSHOP --work DIR

Each development host makes its own demo installation (the Windows one with
devhost.exe under Wine and the real shoplink.dll, whose hooks read the host's
32-bit argument layouts); both point at one reference shop with installation
profile 30, and each issues document 1 ("devhost sales issue 1": the item
table's hook with the items) and cancels order 2 in the list of documents
("devhost --answer yes sales cancel 2": the list's hook with the list position
and the rows).

Checks: the shop heard status 3 for order 1024 and status 6 for order 1025
from each side, with the same parameters; each store saved "Anulowane" over
the cancelled order's identifier; the two installations are equal file for
file afterwards.

Prints "wine status passed" and exits 0 when every check holds.
"""

import argparse
import os
import shutil
import subprocess
import sys

import wine_export
from wine_export import Shop, Wine, check, read
from wine_sides import Sides
from wine_update import configure

PROFILE = 30
STEPS = (("issue", "1", ()), ("cancel", "2", ("--answer", "yes")))
EXPECTED = [("1024", 3), ("1025", 6)]


def main():
    parser = argparse.ArgumentParser()
    for name in ("--wine", "--prefix", "--bin", "--linux-devhost", "--compare", "--refshop", "--work"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()

    wine = Wine(args.wine, args.prefix)
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    sides = Sides(args, wine, work)
    password, key, devhost = sides.password, sides.key, sides.devhost
    if not sides.create_demos():
        return wine_export.finish()

    shop = Shop(args.refshop, os.path.join(work, "shop"), password, key)
    try:
        heard = {}
        for side, folder in sides.items():
            configure(os.path.join(folder, "shop"), PROFILE, shop, password, key)
            pauses = ["--pause-scale", "0"] if side == "linux" else []
            before = len(shop.show()["order_statuses"])
            for action, number, options in STEPS:
                code, output = devhost(side, "--root", "shop", *pauses, *options, "sales", action, number)
                print("--- %s: sales %s %s\n%s" % (side, action, number, output))
                check(code == 0, "the %s devhost exited with %d" % (side, code))
                check(password not in output and key not in output, "a secret was shown on %s" % side)
            rows = shop.show()["order_statuses"][before:]
            heard[side] = [(r["order_id"], r["status"], r["workstation"], r["remarks"], r["customer"])
                           for r in rows]
            check([(r["order_id"], r["status"]) for r in rows] == EXPECTED,
                  "%s: the shop heard %s, not %s" % (side, heard[side], EXPECTED))
            documents = read(os.path.join(folder, "shop", "store", "sales_documents.txt"))
            check(b"order_id = Anulowane\n" in documents and b"order_id = 1025\n" not in documents,
                  "%s: the cancelled order was not saved as Anulowane" % side)
        check(heard["linux"] == heard["windows"], "the two sides sent different requests: %s" % heard)
    finally:
        shop.stop()

    done = subprocess.run([args.compare, "tree", *sides.installations()])
    check(done.returncode == 0, "the installations differ")
    if not wine_export.problems:
        print("wine status passed")
        return 0
    return wine_export.finish()


if __name__ == "__main__":
    sys.exit(main())
