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
}
