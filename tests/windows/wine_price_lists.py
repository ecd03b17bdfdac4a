"""Installation profile 12's export on both builds against the reference shop.

Runs under Debian's /usr/bin/python3:

    wine_price_lists.py --wine WINE --prefix PREFIX --bin WINDOWS_BIN --linux-devhost DEVHOST
                        --compare RUN_COMPARISON --refshop REFSHOP --work DIR

Each development host makes its own demo installation (the Windows one with
devhost.exe under Wine and the real shoplink.dll); both are pointed at the
same reference shop, with discounts for lists 1, 3 and 7 (one of them
negative) and none for the others, and run the menu item "Eksport danych na
WWW" (hot key E) one after the other: the catalogue goes to server set 1,
then the price lists to server set 2's directory.

Then, as the other comparisons do (run_comparison): the two installations are
equal file for file, "data.xml" and "Cennik1.xml" to "Cennik10.xml" after the
Windows text mode's CR LF is turned into LF (the only normalisation), the INI
file with the discount keys written back alike. (The transcripts are not
compared: the shop's answer "impre.txt" is a text file of the host, which
ends its lines in CR LF on Windows.) Every list that reached the shop is the one its
side wrote, parses with expat and was accepted by the shop, and the shop held
the same lists after either run.

Prints "wine price lists passed" and exits 0 when every check holds.
"""

import argparse
import os
import shutil
import subprocess
import sys

import wine_export
from wine_export import Shop, Wine, check, read
from wine_sides import Sides, parses

PROFILE = 12
PRICE_LIST_DIR = "cenniki/"
TODAY = "2024-06-01"
DISCOUNTS = {"RabatCennika": "10", "RabatCennika3": "25", "RabatCennika7": "-5"}
SENT = (1, 3, 7)
LISTS = ["Cennik%d.xml" % n for n in range(1, 11)]


def configure(root, shop, password, key):
    """[Sklep] Profil=12, the first-run notice off, and a section SklepWWW for
    the shop's two server sets and the list discounts; every other byte kept."""
    path = os.path.join(root, "EWIKLO.INI")
    with open(path, "rb") as ini:
        text = ini.read()
    check(b"Profil=0\r\n" in text, "the new installation has no Profil=0")
    text = text.replace(b"Profil=0\r\n", b"Profil=%d\r\nPytaj=1\r\n" % PROFILE)
    settings = {"SerwerWWW": "127.0.0.1:%d" % shop.info["http"]["port"], "DirWWW": wine_export.SCRIPT_DIR,
                "CzyHTTPS": "0", "HostFTP": "127.0.0.1", "PortFTP": str(shop.info["ftp"]["port"]),
                "PasywnyFTP": "1", "UserFTP": wine_export.USER, "PassFTP": password,
                "DirFTP": wine_export.DOC_DIR, "AuthKey": key, "imgDir": wine_export.IMAGE_DIR,
                "HostFTP2": "127.0.0.1", "UserFTP2": wine_export.USER, "PassFTP2": password,
                "DirFTP2": PRICE_LIST_DIR, "PasywnyFTP2": "1"}
    settings.update(DISCOUNTS)
    section = "[SklepWWW]\r\n" + "".join("%s=%s\r\n" % item for item in settings.items())
    with open(path, "wb") as ini:
        ini.write(text + section.encode())


def received(shop, side_dir):
    """The lists the shop got from this run, kept beside the side's folder."""
    copies = os.path.join(side_dir, "received")
    os.makedirs(copies)
    source = os.path.join(shop.info["ftp"]["root"], PRICE_LIST_DIR)
    for name in os.listdir(source):
        shutil.copy(os.path.join(source, name), copies)
        os.remove(os.path.join(source, name))
    return copies


def held_lists(shop):
    held = shop.show()
    lists = {l["number"]: l["products"] for l in held["price_lists"]}
    items = [{k: v for k, v in item.items()} for item in held["price_list_items"]]
    refused = [f for f in held["files"] if f["kind"] == "document" and f["check_result"] != "ok"]
    return lists, items, refused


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

    shop = Shop(args.refshop, os.path.join(work, "shop"), password, key,
                extra=["--price-list-dir", PRICE_LIST_DIR])
    try:
        copies, holdings = {}, {}
        for side, folder in sides.items():
            configure(os.path.join(folder, "shop"), shop, password, key)
            pauses = ["--pause-scale", "0"] if side == "linux" else []
            code, output = devhost(side, "--root", "shop", *pauses, "--transcript", "transcript.jsonl", "--today",
                                   TODAY, "--answer", "no", "--ftp-standard-port", str(shop.info["ftp"]["port"]),
                                   "menu", "E")
            print("--- %s run\n%s" % (side, output))
            check(code == 0, "the %s devhost exited with %d" % (side, code))
            check("devhost: Ftp" not in output, "a %s FTP call failed" % side)
            check(password not in output and key not in output, "a secret was shown on %s" % side)
            copies[side] = received(shop, folder)
            holdings[side] = held_lists(shop)

        # What each side sent is what it wrote, and the shop's parser took it.
        for side, folder in sides.items():
            names = sorted(os.listdir(copies[side]))
            check(names == sorted("Cennik%d.xml" % n for n in SENT), "%s sent %s" % (side, names))
            for name in names:
                data = read(os.path.join(copies[side], name))
                check(data == read(os.path.join(folder, "shop", name)), "%s's %s arrived changed" % (side, name))
                parses(data, "%s's %s" % (side, name))
            lists, _, refused = holdings[side]
            check(sorted(lists) == list(SENT) and all(lists.values()), "after the %s run the shop held %s" % (side, lists))
            check(not refused, "the shop refused %s" % refused)
        check(holdings["linux"][1] == holdings["windows"][1], "the shop's lists differ between the two runs")
    finally:
        shop.stop()

    def compare(*arguments):
        done = subprocess.run([args.compare, *arguments])
        check(done.returncode == 0, "run_comparison %s found differences" % arguments[0])

    compare("tree", *sides.installations(), "data.xml", *LISTS)
    return finish()


def finish():
    if not wine_export.problems:
        print("wine price lists passed")
        return 0
    return wine_export.finish()


if __name__ == "__main__":
    sys.exit(main())
