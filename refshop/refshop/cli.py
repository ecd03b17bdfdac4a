"""Command line: `serve` runs the shop, `show` prints what it holds and received,
`answer` sets a fixed answer, `add-order` adds a pending order."""

import argparse
import json
import os
import signal
import sys
import threading

from refshop.config import ShopConfig
from refshop.scripts import SCRIPTS


def _path_value(text, what):
    path, sep, value = text.partition("=")
    if not sep or not path.startswith("/"):
        raise argparse.ArgumentTypeError("expected /script.php=%s, got %r" % (what, text))
    return path, value


def _answer_option(text):
    return _path_value(text, "TEXT")


def _status_option(text):
    path, value = _path_value(text, "CODE")
    try:
        return path, int(value)
    except ValueError:
        raise argparse.ArgumentTypeError("HTTP status must be a number: %r" % text) from None


def _parser():
    parser = argparse.ArgumentParser(prog="refshop", description=__doc__)
    commands = parser.add_subparsers(dest="command", required=True)

    serve = commands.add_parser("serve", help="run the shop until SIGTERM or SIGINT")
    serve.add_argument("--data", required=True, help="data directory (database, FTP home, log)")
    serve.add_argument("--host", default="127.0.0.1", help="address to listen on (loopback)")
    serve.add_argument("--ftp-port", type=int, default=0, help="0: any free port")
    serve.add_argument("--http-port", type=int, default=0, help="0: any free port")
    serve.add_argument("--https-port", type=int, help="serve HTTPS too (needs --cert, --key)")
    serve.add_argument("--cert", help="PEM certificate for HTTPS")
    serve.add_argument("--key", help="PEM private key for HTTPS")
    serve.add_argument("--user", required=True, help="FTP user")
    serve.add_argument("--password", required=True, help="FTP password (never printed)")
    key = serve.add_mutually_exclusive_group(required=True)
    key.add_argument("--auth-key", help="authentication key the scripts require")
    key.add_argument("--no-auth-key", action="store_true",
                     help="shop without a key: the scripts require noAuthKey=1")
    serve.add_argument("--script-dir", default="", help="directory of the scripts in URLs")
    serve.add_argument("--ftp-dir", help="FTP home on disk (default DATA/ftp)")
    serve.add_argument("--doc-dir", default="/",
                       help="FTP directory where the scripts read uploaded documents")
    serve.add_argument("--image-dir", default="katalog_obrazkow",
                       help="FTP directory whose files are product images")
    serve.add_argument("--price-list-dir",
                       help="FTP directory where the price lists Cennik1.xml to Cennik10.xml "
                            "arrive (default: the document directory)")
    serve.add_argument("--answer", action="append", type=_answer_option, default=[],
                       metavar="/SCRIPT=TEXT", help="fixed answer of a script (repeatable)")
    serve.add_argument("--answer-status", action="append", type=_status_option, default=[],
                       metavar="/SCRIPT=CODE", help="HTTP status of a script (repeatable)")

    show = commands.add_parser("show", help="print what the shop holds and received")
    show.add_argument("--data", required=True)
    show.add_argument("--json", action="store_true", help="one JSON object instead of text")

    answer = commands.add_parser("answer", help="set or clear a fixed answer of a running shop")
    answer.add_argument("--data", required=True)
    answer.add_argument("script", help="script path, e.g. /import.php")
    answer.add_argument("text", nargs="?", help="the answer text (omit with --clear)")
    answer.add_argument("--status", type=int, default=200, help="HTTP status (default 200)")
    answer.add_argument("--clear", action="store_true", help="let the script answer again")

    order = commands.add_parser("add-order", help="add an order for the order script")
    order.add_argument("--data", required=True)
    order.add_argument("--id", help="the order's identifier (replaces the file's)")
    order.add_argument("file", nargs="?",
                       help="the order in readable form, JSON in UTF-8 (docs/orders.md); - for stdin")
    order.add_argument("--sample", action="store_true", help="add the demo's sample orders")
    return parser


def _check_scripts(parser, paths):
    for path in paths:
        if path not in SCRIPTS:
            parser.error("unknown script %s (known: %s)" % (path, ", ".join(sorted(SCRIPTS))))


def serve(parser, args):
    from refshop.shop import Shop

    if args.https_port is not None and not (args.cert and args.key):
        parser.error("--https-port needs --cert and --key")
    if args.auth_key == "":
        parser.error("an empty --auth-key: use --no-auth-key")
    answers, statuses = dict(args.answer), dict(args.answer_status)
    _check_scripts(parser, list(answers) + list(statuses))
    config = ShopConfig(
        data_dir=args.data, user=args.user, password=args.password,
        auth_key=None if args.no_auth_key else args.auth_key, script_dir=args.script_dir,
        host=args.host, ftp_port=args.ftp_port, http_port=args.http_port,
        https_port=args.https_port, cert_file=args.cert, key_file=args.key,
        ftp_dir=args.ftp_dir, doc_dir=args.doc_dir, image_dir=args.image_dir,
        price_list_dir=args.price_list_dir,
        answers=answers, statuses=statuses)

    stopping = threading.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: stopping.set())
    shop = Shop(config)
    try:
        shop.start()
    except OSError as e:  # a port taken, a certificate that does not load
        print("refshop: cannot start: %s" % e, file=sys.stderr)
        shop.stop()
        return 1
    description = shop.description()
    print(json.dumps(dict(refshop="listening", **description)))
    print(_listening_text(description))
    sys.stdout.flush()
    stopping.wait()
    shop.stop()
    print("refshop: stopped")
    return 0


def _listening_text(d):
    lines = ["refshop listening on %s" % d["host"],
             "  FTP   port %d, user %s, home %s" % (d["ftp"]["port"], d["ftp"]["user"],
                                                   d["ftp"]["root"]),
             "        documents in %s, images in %s, price lists in %s" % (
                 d["ftp"]["doc_dir"], d["ftp"]["image_dir"], d["ftp"]["price_list_dir"]),
             "  HTTP  port %d" % d["http"]["port"]]
    if d["https"]:
        lines.append("  HTTPS port %d" % d["https"]["port"])
    lines.append("  scripts under /%s, %s" % (
        d["script_dir"].strip("/"),
        "authentication key required" if d["auth_key"] else "no authentication key"))
    return "\n".join(lines)


def show(args):
    from refshop.show import report, report_text
    from refshop.store import Store

    if not os.path.exists(os.path.join(args.data, "shop.sqlite")):
        print("refshop: no shop in %s" % args.data, file=sys.stderr)
        return 1
    data = report(Store(os.path.join(args.data, "shop.sqlite")))
    print(json.dumps(data, ensure_ascii=False, indent=1) if args.json else report_text(data))
    return 0


def answer(parser, args):
    from refshop.store import Store

    _check_scripts(parser, [args.script])
    store = Store(os.path.join(args.data, "shop.sqlite"))
    if args.clear:
        store.clear_answers(args.script)
    elif args.text is None:
        parser.error("give the answer text, or --clear")
    else:
        store.set_answer(args.script, args.text, args.status)
    return 0


def add_order(parser, args):
    from refshop.orders import SAMPLE_ORDERS, OrderError, parse_order
    from refshop.store import Store

    if args.sample == (args.file is not None):
        parser.error("give one order FILE, or --sample")
    try:
        if args.sample:
            orders = [parse_order(order) for order in SAMPLE_ORDERS]
        else:
            if args.file == "-":
                text = sys.stdin.buffer.read().decode("utf-8")
            else:
                with open(args.file, encoding="utf-8") as f:
                    text = f.read()
            orders = [parse_order(text, args.id)]
    except (OrderError, UnicodeDecodeError) as e:
        print("refshop: the order is refused: %s" % e, file=sys.stderr)
        return 1
    store = Store(os.path.join(args.data, "shop.sqlite"))
    for order in orders:
        store.add_order(order["id"], json.dumps(order, ensure_ascii=False))
        print("refshop: order %s added" % order["id"])
    return 0


def main(argv=None):
    parser = _parser()
    args = parser.parse_args(argv)
    if args.command == "serve":
        return serve(parser, args)
    if args.command == "show":
        return show(args)
    if args.command == "add-order":
        return add_order(parser, args)
    return answer(parser, args)
