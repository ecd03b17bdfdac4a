"""The product push of the Windows development host against the reference shop.

Runs under Debian's /usr/bin/python3:

    wine_push.py --wine WINE --prefix PREFIX --bin WINDOWS_BIN --refshop REFSHOP --work DIR

Makes a demo installation with the Windows devhost.exe, points it at the
reference shop on loopback with installation profile 21, and adds a new
product in devhost.exe's product editor with the real shoplink.dll under Wine,
the push question answered yes. Checks that the hook read the editor's row
from the 32-bit argument layout: "product.xml" reached the shop byte for byte
and parses, the script answered with the shop's number, the number is the
product's index code in the store, every status box closed, no secret shown;
and that opening the product again shows the warning that it was sent.

Prints "wine push passed" and exits 0 when every check holds.
"""

import argparse
import json
import os
import re
import secrets
import subprocess
import sys
import xml.dom.minidom

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_export import Shop, Wine, check, expect_no_secrets, point_at_shop, problems, read, windows_path  # noqa: E402

PROFILE = 21
SYMBOL = "WINE-1"
ASK = "Czy chcesz wysłać nowy towar do sklepu internetowego?"
WARNING = "W polu PLU jest już wpisany identyfikator"
VERIFIED = "Weryfikacja zdalna przebiegła poprawnie"


def transcript_lines(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def boxes_closed(lines):
    open_boxes = 0
    for line in lines:
        if line["kind"] == "status":
            open_boxes += 1
        elif line["kind"] == "close-status":
            open_boxes -= 1
            if open_boxes < 0:
                return False
    return open_boxes == 0


def stored_product(root):
    """The fields of the store's product with SYMBOL, as products.txt keeps them."""
    with open(os.path.join(root, "store", "products.txt"), encoding="utf-8") as f:
        blocks = re.split(r"(?m)^\[product\]\s*$", f.read())
    for block in blocks:
        fields = dict((k.strip(), v.strip()) for k, v in
                      (line.split("=", 1) for line in block.splitlines() if "=" in line and not line.startswith("#")))
        if fields.get("symbol") == SYMBOL:
            return fields
    return None


def main():
    parser = argparse.ArgumentParser()
    for name in ("--wine", "--prefix", "--bin", "--refshop", "--work"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()

    wine = Wine(args.wine, args.prefix)
    devhost = os.path.join(args.bin, "devhost.exe")
    work = os.path.abspath(args.work)
    subprocess.run(["rm", "-rf", work], check=True)
    os.makedirs(work)
    root = os.path.join(work, "inst")
    transcript = os.path.join(work, "transcript.jsonl")
    password = "Haslo-" + secrets.token_hex(6)
    key = "klucz" + secrets.token_hex(8)

    code, output = wine.run(devhost, "create-demo", windows_path(root), cwd=work)
    if not check(code == 0, "create-demo failed (%d):\n%s" % (code, output)):
        return finish()
    shop = Shop(args.refshop, os.path.join(work, "shop"), password, key)
    try:
        point_at_shop(root, shop, shop.info["ftp"]["port"], password, key, "passive", "http", profile=PROFILE)
        code, output = wine.run(devhost, "--root", windows_path(root), "--answer", "yes", "--transcript",
                                windows_path(transcript), "new-product", "symbol=" + SYMBOL,
                                "name=Kubek z Wine", "unit=szt", "net_price.1=10", "stock=3", cwd=root)
        print(output)
        check(code == 0, "devhost.exe exited with %d" % code)
        lines = transcript_lines(transcript)
        expect_no_secrets({"the output": output, "the transcript": read(transcript).decode("utf-8", "replace")},
                          password, key)
        check(boxes_closed(lines), "a status box was left open")
        check([l["text"] for l in lines if l["kind"] == "question"] == [ASK], "the questions were not the push's")
        check(any(l["kind"] == "message-box" and l["text"] == VERIFIED for l in lines),
              "the shop's answer was not taken as a success")

        held = shop.show()
        pushed = [p for p in held["products"] if p["symbol"] == SYMBOL]
        if check(len(pushed) == 1, "the shop holds no product %s: %s" % (SYMBOL, held["products"])):
            stored = stored_product(root)
            check(stored is not None and stored.get("index_code") == str(pushed[0]["shop_number"]),
                  "the store does not keep the shop's number %s: %s" % (pushed[0]["shop_number"], stored))
            check(pushed[0]["id"] == "01%05d" % int(stored["number"]) if stored else False,
                  "the shop's product %s is not product %s of warehouse 1" % (pushed[0]["id"], stored))
        sent = os.path.join(root, "product.xml")
        received = os.path.join(shop.info["ftp"]["root"], "path_ftp", "product.xml")
        if check(os.path.exists(sent) and os.path.exists(received) and read(sent) == read(received),
                 "the shop's product.xml is not the one the plug-in wrote"):
            document = xml.dom.minidom.parseString(read(sent))
            check(len(document.getElementsByTagName("produkt")) == 1, "product.xml holds no product")
        calls = [r for r in held["requests"] if r["script"] == "/add_product.php"]
        check(len(calls) == 1 and calls[0]["auth"] == "ok", "add_product.php was not called once with the key")

        # Opened again: the warning; yes stops the push.
        stored = stored_product(root)
        if stored:
            code, output = wine.run(devhost, "--root", windows_path(root), "--answer", "yes", "--answer", "yes",
                                    "--transcript", windows_path(transcript), "edit-product", "1",
                                    stored["number"], cwd=root)
            print(output)
            questions = [l["text"] for l in transcript_lines(transcript) if l["kind"] == "question"]
            check(code == 0 and len(questions) == 2 and questions[1].startswith(WARNING),
                  "the second push did not warn: %s" % questions)
            check(len([r for r in shop.show()["requests"] if r["script"] == "/add_product.php"]) == 1,
                  "the stopped push called the script")
    finally:
        shop.stop()
    return finish()


def finish():
    for problem in problems:
        print("FAILED: " + problem)
    if problems:
        return 1
    print("wine push passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
