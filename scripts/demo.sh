#!/usr/bin/env bash
# The demo: the catalogue of the demo store reaches the reference shop, then a
# stock and price change follows it, and the shop's orders come back as sales
# documents.
#
#   scripts/demo.sh          sets up a fresh Debian 12 machine (as root), builds,
#                            creates the demo installation, starts the reference
#                            shop on free loopback ports, points the installation
#                            at it and runs the export action ("Eksport danych na
#                            WWW") without questions, then shows what the shop holds;
#                            then sells 3 of one product and changes its price in
#                            the store files, runs the update action ("Aktualizacja
#                            danych na WWW") and shows the product in the shop
#                            before and after; then places two orders in the
#                            shop, imports them ("Import zamówien z WWW"), issues
#                            one and shows its status in the shop
#   scripts/demo.sh --menu   the same installation and shop (kept from the last run),
#                            with the plug-in's menu for you to use
#   scripts/demo.sh --orders the same installation and shop with installation profile
#                            30 (DEMO_PROFILE): the host issues the demo's document 1
#                            (order 1024) and cancels order 1025 (document 2); the
#                            shop's status history shows what it heard
#
# DEMO_DIR (default build/demo) is the installation, SHOP_DIR (default
# build/demo-shop) the shop's data; DEMO_PROFILE (default 5) the installation
# profile, DEMO_PAUSE_SCALE (default 1) scales the plug-in's pauses; DEMO_BIN
# names a folder with devhost and the plug-in already built (no setup, no build).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-export}
if [[ $mode != export && $mode != --menu && $mode != --orders ]]; then
  echo "usage: scripts/demo.sh [--menu|--orders]" >&2
  exit 2
fi
if [[ -n ${DEMO_BIN:-} ]]; then
  bin=$DEMO_BIN
else
  if [[ $(id -u) -eq 0 ]]; then scripts/setup-debian.sh; fi
  cmake --preset linux >/dev/null
  cmake --build --preset linux -j "$(nproc)" --target devhost shoplink
  bin=build/linux/bin
fi
demo=${DEMO_DIR:-build/demo}
shop=${SHOP_DIR:-build/demo-shop}
# Profile 5 takes the products of every warehouse that has stock, and their
# photos from the additional field "foto", so the images go too.
profile=${DEMO_PROFILE:-5}
# Profile 30 sends a status when a document is issued and lets an order be cancelled.
if [[ $mode == --orders ]]; then profile=${DEMO_PROFILE:-30}; fi
pause_scale=${DEMO_PAUSE_SCALE:-1}

. scripts/demo_shop.sh
. scripts/demo_orders.sh
trap stop_shop EXIT

if [[ $mode == export || ! -f $demo/EWIKLO.INI ]]; then
  rm -rf "$shop"
  "$bin/devhost" create-demo "$demo"
fi
start_shop "$shop"
point_installation_at_shop "$demo" "$profile"
echo "Reference shop: FTP 127.0.0.1:$shop_ftp_port (user $shop_user), scripts http://127.0.0.1:$shop_http_port/$shop_script_dir"
echo "Installation $demo (profile $profile) points at it (EWIKLO.INI, section SklepWWW)."
echo

if [[ $mode == --menu ]]; then
  "$bin/devhost" --root "$demo" --pause-scale "$pause_scale" --ftp-standard-port "$shop_ftp_port" menu
elif [[ $mode == --orders ]]; then
  "$bin/devhost" --root "$demo" sales list
  echo
  "$bin/devhost" --root "$demo" --pause-scale "$pause_scale" sales issue 1
  echo
  "$bin/devhost" --root "$demo" --pause-scale "$pause_scale" --answer yes sales cancel 2
  echo
  refshop/bin/refshop show --data "$shop" | sed -n '/^Status history/,/^$/p'
  exit 0
else
  # Hot key E, then q; the image question is answered yes.
  printf 'E\nq\n' | "$bin/devhost" --root "$demo" --answer yes --pause-scale "$pause_scale" \
    --ftp-standard-port "$shop_ftp_port" menu
fi
echo
/usr/bin/python3 scripts/shop_summary.py "$shop"

if [[ $mode == export ]]; then
  # A sale in the host: 3 of KAW-001 (warehouse 0, number 1) sold, and a new price.
  echo
  echo "In the host: 3 x KAW-001 sold, its price now 72.00 net, 88.56 gross (store/products.txt)."
  echo "The product in the shop before the update:"
  /usr/bin/python3 scripts/shop_summary.py "$shop" --product 0000001
  /usr/bin/python3 scripts/demo_sale.py "$demo/store" 0 1 3 72.00 88.56
  echo
  # Hot key A, then q.
  printf 'A\nq\n' | "$bin/devhost" --root "$demo" --pause-scale "$pause_scale" menu
  echo
  echo "The product in the shop after the update:"
  /usr/bin/python3 scripts/shop_summary.py "$shop" --product 0000001
fi
if [[ $mode == export ]]; then
  echo
  demo_orders
fi
echo
echo "The documents the plug-in wrote: $demo/data.xml and $demo/upd.xml; the image report: $demo/raport.txt"
echo "To use the menu yourself against the same shop (restarted on new ports), run:"
echo "  scripts/demo.sh --menu"
