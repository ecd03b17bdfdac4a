#!/usr/bin/env bash
# The push demo: a new product typed in the host's product editor reaches the
# reference shop at once, and the shop's number is stored back in the host;
# then a new customer with the individual prices.
#
#   scripts/demo_push.sh   sets up a fresh Debian 12 machine (as root), builds,
#                          creates the demo installation with installation
#                          profile 21 (new products are pushed), starts the
#                          reference shop on free loopback ports, points the
#                          installation at it and adds a product in the
#                          development host's product editor (the push question
#                          answered yes); shows the shop's product and the
#                          product in the store with its index_code; opens the
#                          product again, which shows the plug-in's warning that
#                          it was sent (answered: stop); then switches to profile
#                          44 and adds a customer in the customer editor
#
# DEMO_DIR (default build/demo-push) is the installation, SHOP_DIR (default
# build/demo-push-shop) the shop's data; DEMO_BIN names a folder with devhost
# and the plug-in already built (no setup, no build).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -n ${DEMO_BIN:-} ]]; then
  bin=$DEMO_BIN
else
  if [[ $(id -u) -eq 0 ]]; then scripts/setup-debian.sh; fi
  cmake --preset linux >/dev/null
  cmake --build --preset linux -j "$(nproc)" --target devhost shoplink
  bin=build/linux/bin
fi
demo=${DEMO_DIR:-build/demo-push}
shop=${SHOP_DIR:-build/demo-push-shop}

. scripts/demo_shop.sh
trap stop_shop EXIT

rm -rf "$shop" "$demo"
"$bin/devhost" create-demo "$demo"
start_shop "$shop"
point_installation_at_shop "$demo" 21
echo "Reference shop: FTP 127.0.0.1:$shop_ftp_port (user $shop_user), scripts http://127.0.0.1:$shop_http_port/$shop_script_dir"
echo "Installation $demo (profile 21) points at it."
echo

echo "The product editor: a new product KUB-100 in warehouse 1."
"$bin/devhost" --root "$demo" --answer yes new-product symbol=KUB-100 "name=Kubek porcelanowy 300 ml" unit=szt \
  net_price.1=19.99 gross_price.1=24.59 stock=12 vat_rate=23 | tee "$demo/push.out"
number=$(sed -nE 's/^product ([0-9]+) of warehouse 1 saved.*/\1/p' "$demo/push.out")
echo
/usr/bin/python3 scripts/shop_summary.py "$shop" --product "$(printf '01%05d' "$number")"
echo
echo "In the store ($demo/store/products.txt):"
awk -v RS= '/symbol = KUB-100/' "$demo/store/products.txt"
echo
echo "The product editor again on product $number: the plug-in warns that it was sent (answered: stop)."
"$bin/devhost" --root "$demo" --answer yes --answer yes edit-product 1 "$number"
echo

point_installation_at_shop "$demo" 44
echo "Installation profile 44: the customer editor, a new customer NOWAK."
"$bin/devhost" --root "$demo" --answer yes new-customer symbol=NOWAK "name=Anna Nowak" \
  "address=ul. Krótka 5, 30-001 Kraków" email=anna@example.com
echo
/usr/bin/python3 scripts/shop_summary.py "$shop"
echo
echo "The documents the plug-in wrote: $demo/product.xml and $demo/kontrahent.xml"
