"""The order import of the Windows development host against the reference shop.

Runs under Debian's /usr/bin/python3:

    wine_import.py --wine WINE --prefix PREFIX --bin WINDOWS_BIN --linux-devhost DEVHOST
                   --refshop REFSHOP --work DIR

Places the demo's two sample orders in the reference shop, runs "Import zamówien
z WWW" (hot key P) of the standard installation profile with the real shoplink.dll
under Wine, then the same with the Linux build on a second demo installation, and
checks: both orders became sales documents, the order file was deleted, the
definition and the store's sales documents, items and customers are byte for byte
the Linux run's, and a second import under Wine brings nothing new.

Prints "wine import passed" and exits 0 when every check holds.
"""

import argparse
import os
import secrets
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_export as ex  # noqa: E402  (the Wine runner, the shop, the settings)

problems = []


def check(condition, what):
    if not condition:
        problems.append(what)
    return condition


def standard_profile(root):
    path = os.path.join(root, "EWIKLO.INI")
    with open(path, "rb") as ini:
        text = ini.read()
    with open(path, "wb") as ini:
        ini.write(text.replace(b"Profil=%d\r\n" % ex.PROFILE, b"Profil=0\r\n"))


STORE_FILES = ["store/sales_documents.txt", "store/sales_items.txt", "store/customers.txt",
               "definitions/ImportEwiklo.def"]


def main():
    parser = argparse.ArgumentParser()
    for name in ("--wine", "--prefix", "--bin", "--linux-devhost", "--refshop", "--work"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    wine = ex.Wine(args.wine, args.prefix)
    devhost = os.path.join(args.bin, "devhost.exe")
    work = os.path.abspath(args.work)
    subprocess.run(["rm", "-rf", work], check=True)
    os.makedirs(work)
    password = "Haslo-" + secrets.token_hex(6)
    key = "klucz" + secrets.token_hex(8)
    windows_root = os.path.join(work, "windows")
    linux_root = os.path.join(work, "linux")

    code, output = wine.run(devhost, "create-demo", ex.windows_path(windows_root), cwd=work)
    if not check(code == 0, "create-demo failed (%d):\n%s" % (code, output)):
        return finish()
    subprocess.run([args.linux_devhost, "create-demo", linux_root], check=True, capture_output=True)

    shop = ex.Shop(args.refshop, os.path.join(work, "shop"), password, key)
    try:
        for root in (windows_root, linux_root):
            ex.point_at_shop(root, shop, shop.info["ftp"]["port"], password, key, "passive", "http")
            standard_profile(root)
        subprocess.run([args.refshop, "add-order", "--data", shop.data, "--sample"], check=True,
                       capture_output=True)
        code, output = wine.run(devhost, "--root", ex.windows_path(windows_root), "menu", "P",
                                cwd=windows_root)
        print(output)
        check(code == 0, "devhost.exe exited with %d" % code)
        check("imported 2 order(s)" in output, "the two orders were not imported")
        check("WWW-1001" in output and "WWW-1002" in output, "the list does not show both orders")
        check(not os.path.exists(os.path.join(windows_root, "zamowienia.txt")), "zamowienia.txt was not deleted")
        states = [(o["id"], o["state"]) for o in shop.show()["orders"]]
        check(states == [("WWW-1001", "handed out"), ("WWW-1002", "handed out")], "the shop holds %s" % states)

        done = subprocess.run([args.linux_devhost, "--root", linux_root, "--pause-scale", "0", "menu", "P"],
                              capture_output=True, text=True, timeout=120)
        check("imported 2 order(s)" in done.stdout, "the Linux run did not import both orders:\n" + done.stdout)
        for name in STORE_FILES:
            windows_file, linux_file = os.path.join(windows_root, name), os.path.join(linux_root, name)
            check(os.path.exists(windows_file) and os.path.exists(linux_file) and
                  ex.read(windows_file) == ex.read(linux_file), "%s differs from the Linux run's" % name)

        code, output = wine.run(devhost, "--root", ex.windows_path(windows_root), "menu", "P",
                                cwd=windows_root)
        check("imported 0 order(s), 2 already in the store" in output, "the second import was not refused:\n" + output)
    finally:
        shop.stop()
    return finish()


def finish():
    for problem in problems:
        print("FAILED: " + problem)
    if problems:
        return 1
    print("wine import passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
