#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A private PostgreSQL cluster for the score service's tests: made in a temporary folder, run by an
# unprivileged user (PostgreSQL refuses root; as root the tests use "nobody"), listening on loopback only.
#   postgres_cluster.sh start STATE_FILE   starts one and writes its folder and address to STATE_FILE
#   postgres_cluster.sh stop STATE_FILE    stops it and removes its folder
set -euo pipefail
action=${1:?usage: postgres_cluster.sh start|stop STATE_FILE}
state=${2:?usage: postgres_cluster.sh start|stop STATE_FILE}
bin=/usr/lib/postgresql/15/bin

as_owner() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case "$action" in
  start)
    [[ -x $bin/initdb ]] || { echo "no PostgreSQL in $bin (install the postgresql package)"; exit 1; }
    folder=$(mktemp -d /tmp/mintory-pg.XXXXXX)
    chmod 755 "$folder"
    [[ $(id -u) -ne 0 ]] || chown nobody "$folder"
    as_owner "$bin/initdb" -D "$folder/data" -U scores -A trust -E UTF8 --no-sync >"$folder/initdb.log" 2>&1 ||
      { cat "$folder/initdb.log"; rm -rf "$folder"; exit 1; }
    for attempt in 1 2 3 4 5; do
      port=$((20000 + RANDOM % 20000))
      if as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 start \
           -o "-c listen_addresses=127.0.0.1 -p $port -k $folder -c fsync=off -c max_connections=100" >/dev/null; then
        if printf '%s\npostgresql://scores@127.0.0.1:%s/postgres\n' "$folder" "$port" >"$state"; then
          echo "PostgreSQL on 127.0.0.1:$port in $folder"
          exit 0
        fi
        # Nobody could stop a cluster whose state was not written.
        as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
        rm -rf "$folder"
        exit 1
      fi
    done
    cat "$folder/server.log"
    rm -rf "$folder"
    exit 1
    ;;
  stop)
    [[ -f $state ]] || exit 0
    folder=$(head -n 1 "$state")
    as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$folder" "$state"
    ;;
  *)
    echo "usage: postgres_cluster.sh start|stop STATE_FILE"
    exit 2
    ;;
esac
