# The reference shop for the demo: started on free loopback ports, an
# installation pointed at it, stopped again. Sourced by scripts/demo.sh.
#
# The FTP account's password and the authentication key are made afresh for
# each run and never printed (they are on the shop's command line, as
# docs/refshop.md says, so use this for demos only).

shop_program=refshop/bin/refshop
shop_user=demo_ftp
shop_script_dir=katalog_skryptow/
shop_doc_dir=path_ftp/
shop_image_dir=katalog_obrazkow/
# Installation profile 12 sends its price lists to server set 2's directory.
shop_price_list_dir=cenniki/
shop_pid=

random_hex() { head -c "$1" /dev/urandom | od -An -tx1 | tr -d ' \n'; }

# start_shop DATA_DIR: sets shop_pid, shop_ftp_port and shop_http_port.
# The FTP port is chosen below 32768: the installation's PortFTP setting is
# a 16-bit signed number.
start_shop() {
  local data=$1 attempt line
  mkdir -p "$data"
  shop_password=$(random_hex 12)
  shop_key=$(random_hex 16)
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    shop_ftp_port=$((20000 + RANDOM % 12000))
    # Made before the shop starts, so that the wait below never reads a file
    # the background process has not created yet.
    : >"$data/serve.out"
    "$shop_program" serve --data "$data" --user "$shop_user" --password "$shop_password" \
      --auth-key "$shop_key" --script-dir "$shop_script_dir" --doc-dir "$shop_doc_dir" \
      --image-dir "$shop_image_dir" --price-list-dir "$shop_price_list_dir" --ftp-port "$shop_ftp_port" --http-port 0 \
      >"$data/serve.out" 2>"$data/serve.err" &
    shop_pid=$!
    # Ready when the first line (one JSON object with the ports) is there.
    while kill -0 "$shop_pid" 2>/dev/null && [[ $(wc -l <"$data/serve.out") -lt 1 ]]; do sleep 0.1; done
    line=$(head -n 1 "$data/serve.out")
    if [[ $line == '{"refshop": "listening"'* ]]; then
      shop_http_port=$(sed -E 's/.*"http": \{"port": ([0-9]+)\}.*/\1/' <<<"$line")
      return 0
    fi
    wait "$shop_pid" 2>/dev/null || true
    shop_pid=
  done
  echo "The reference shop did not start:" >&2
  cat "$data/serve.err" >&2
  return 1
}

stop_shop() {
  if [[ -n $shop_pid ]]; then
    kill -TERM "$shop_pid" 2>/dev/null || true
    wait "$shop_pid" 2>/dev/null || true
    shop_pid=
  fi
}

# point_installation_at_shop DIR PROFILE: the shop settings of the
# installation's EWIKLO.INI (section SklepWWW) replaced with the running
# shop's, the installation profile set, the first-run notice turned off.
# Profile 12 also gets server set 2 (the price lists' account, reached on the
# host's standard FTP port: run devhost with --ftp-standard-port) and the
# discounts of lists 1 (10 %) and 2 (25 %); the other lists have none.
point_installation_at_shop() {
  local ini=$1/EWIKLO.INI profile=$2 cr=$'\r'
  {
    awk '/^\[/ { skip = ($0 ~ /^\[SklepWWW\]/) } !skip' "$ini" |
      sed -e "/^Pytaj=/d" -e "s/^Profil=.*/Profil=$profile$cr\nPytaj=1$cr/"
    printf '%s\r\n' \
      "[SklepWWW]" \
      "SerwerWWW=127.0.0.1:$shop_http_port" \
      "DirWWW=$shop_script_dir" \
      "CzyHTTPS=0" \
      "HostFTP=127.0.0.1" \
      "PortFTP=$shop_ftp_port" \
      "PasywnyFTP=1" \
      "UserFTP=$shop_user" \
      "PassFTP=$shop_password" \
      "DirFTP=$shop_doc_dir" \
      "AuthKey=$shop_key" \
      "imgDir=$shop_image_dir"
    if [[ $profile == 12 ]]; then
      printf '%s\r\n' \
        "HostFTP2=127.0.0.1" \
        "UserFTP2=$shop_user" \
        "PassFTP2=$shop_password" \
        "DirFTP2=$shop_price_list_dir" \
        "PasywnyFTP2=1" \
        "RabatCennika=10" \
        "RabatCennika2=25"
    fi
  } >"$ini.new"
  mv "$ini.new" "$ini"
}
