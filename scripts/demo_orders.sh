# The demo's order round trip, after the catalogue has reached the shop:
# two orders placed in the reference shop, "Import zamówien z WWW" run in the
# host, the list of sales documents shown (the plug-in opens it after the
# import), one of the orders issued in the host and its new status shown as
# the shop holds it. Sourced by scripts/demo.sh (uses $bin, $demo, $shop,
# $pause_scale, $shop_ftp_port).

show_shop_orders() {
  /usr/bin/python3 - "$shop" <<'PY'
import json, subprocess, sys
data = json.loads(subprocess.run(["refshop/bin/refshop", "show", "--data", sys.argv[1], "--json"],
                                 capture_output=True, text=True, check=True).stdout)
for order in data["orders"]:
    print("  %-10s %s" % (order["id"], order["state"]))
for status in data["order_statuses"]:
    print("  status %s of order %s received %s" % (status["status"], status["order_id"], status["time"]))
PY
}

demo_orders() {
  echo "== Two orders placed in the shop"
  refshop/bin/refshop add-order --data "$shop" --sample
  show_shop_orders
  echo
  echo "== Im~p~ort zamówien z WWW (hot key P): the orders become sales documents"
  printf 'P\nq\n' | "$bin/devhost" --root "$demo" --pause-scale "$pause_scale" \
    --ftp-standard-port "$shop_ftp_port" menu
  echo
  echo "== The shop hands an order out until it hears its status"
  show_shop_orders
  echo
  local number
  number=$(document_of_order WWW-1001)
  echo "== Sales document $number (order WWW-1001) issued in the host; the plug-in tells the shop"
  "$bin/devhost" --root "$demo" --pause-scale "$pause_scale" sales issue "$number"
  echo
  echo "== The orders in the shop now"
  show_shop_orders
}

# The store number of the sales document that holds the shop's order ID.
document_of_order() {
  /usr/bin/python3 - "$demo/store/sales_documents.txt" "$1" <<'PY'
import sys
number = None
for line in open(sys.argv[1], encoding="utf-8"):
    key, _, value = line.partition("=")
    key, value = key.strip(), value.strip()
    if line.startswith("["):
        number = order = None
    elif key == "number":
        number = value
    elif key == "order_id":
        order = value
    if number and order == sys.argv[2]:
        print(number)
        break
PY
}
