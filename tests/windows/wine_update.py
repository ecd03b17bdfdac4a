"""The update action on both builds against the reference shop.

Runs under Debian's /usr/bin/python3:

    wine_update.py --wine WINE --prefix PREFIX --bin WINDOWS_BIN --linux-devhost DEVHOST
                   --compare RUN_COMPARISON --refshop REFSHOP --work DIR

For the standard profile and for a profile that sends the sale units (191),
each development host makes its own demo installation (the Windows one with
devhost.exe under Wine and the real shoplink.dll); both are pointed at the same
reference shop and run the menu items "Eksport danych na WWW" and then
"Aktualizacja danych na WWW" (hot keys E and A), one side after the other.

Then, as the other comparisons do (run_comparison): the two installations are
equal file for file, "data.xml" and "upd.xml" after the Windows text mode's
CR LF is turned into LF (the only normalisation). The "upd.xml" that reached
the shop is the one its side wrote and parses with expat; the shop answered the
update, and it held the same products, prices and sale units after either run.

Prints "wine update passed" and exits 0 when every check holds.
"""

import argparse
import os
import shutil
import subprocess
import sys

import wine_export
from wine_export import Shop, Wine, check, read
from wine_sides import Sides, parses

PROFILES = (0, 191)
TODAY = "2024-06-01"
DOCUMENT = "upd.xml"


def configure(root, profile, shop, password, key):
    """[Sklep] Profil, the first-run notice off, and a section SklepWWW for the
    shop; every other byte kept."""
    path = os.path.join(root, "EWIKLO.INI")
    with open(path, "rb") as ini:
        text = ini.read()
    check(b"Profil=0\r\n" in text, "the new installation has no Profil=0")
    text = text.replace(b"Profil=0\r\n", b"Profil=%d\r\nPytaj=1\r\n" % profile)
    settings = {"SerwerWWW": "127.0.0.1:%d" % shop.info["http"]["port"], "DirWWW": wine_export.SCRIPT_DIR,
                "CzyHTTPS": "0", "HostFTP": "127.0.0.1", "PortFTP": str(shop.info["ftp"]["port"]),
                "PasywnyFTP": "1", "UserFTP": wine_export.USER, "PassFTP": password,
                "DirFTP": wine_export.DOC_DIR, "AuthKey": key, "imgDir": wine_export.IMAGE_DIR}
    section = "[SklepWWW]\r\n" + "".join("%s=%s\r\n" % item for item in settings.items())
    with open(path, "wb") as ini:
        ini.write(text + section.encode())


def held(shop):
    """What the update changes: products with their stocks, prices and sale units."""
    shown = shop.show()
    return {name: shown[name] for name in ("products", "prices", "units")}


def run_profile(args, wine, work, profile):
    sides = Sides(args, wine, work)
    password, key, devhost = sides.password, sides.key, sides.devhost
    if not sides.create_demos():
        return

    shop = Shop(args.refshop, os.path.join(work, "shop"), password, key)
    try:
        holdings = {}
        for side, folder in sides.items():
            configure(os.path.join(folder, "shop"), profile, shop, password, key)
            pauses = ["--pause-scale", "0"] if side == "linux" else []
            code, output = devhost(side, "--root", "shop", *pauses, "--today", TODAY, "--answer", "no",
                                   "--ftp-standard-port", str(shop.info["ftp"]["port"]), "menu", "EA")
            print("--- profile %d, %s run\n%s" % (profile, side, output))
            check(code == 0, "the %s devhost exited with %d" % (side, code))
            check("devhost: Ftp" not in output, "a %s FTP call failed" % side)
            check(password not in output and key not in output, "a secret was shown on %s" % side)
            check("OK Zaktualizowano: " in output, "profile %d: the %s update was not answered" % (profile, side))
            sent = os.path.join(shop.info["ftp"]["root"], wine_export.DOC_DIR, DOCUMENT)
            data = read(sent)
            check(data == read(os.path.join(folder, "shop", DOCUMENT)), "%s's %s arrived changed" % (side, DOCUMENT))
            parses(data, "%s's %s" % (side, DOCUMENT))
            os.remove(sent)
            holdings[side] = held(shop)
        check(holdings["linux"] == holdings["windows"],
              "profile %d: the shop held different stocks, prices or units after the two runs" % profile)
        check(bool(holdings["linux"]["units"]) == (profile == 191),
              "profile %d: the shop holds units %s" % (profile, holdings["linux"]["units"]))
    finally:
        shop.stop()

    done = subprocess.run([args.compare, "tree", *sides.installations(), "data.xml", DOCUMENT])
    check(done.returncode == 0, "profile %d: the installations differ" % profile)


def main():
    parser = argparse.ArgumentParser()
    for name in ("--wine", "--prefix", "--bin", "--linux-devhost", "--compare", "--refshop", "--work"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()

    wine = Wine(args.wine, args.prefix)
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    for profile in PROFILES:
        run_profile(args, wine, os.path.join(work, "p%d" % profile), profile)
    if not wine_export.problems:
        print("wine update passed")
        return 0
    return wine_export.finish()


if __name__ == "__main__":
    sys.exit(main())
