#!/usr/bin/env bash
# Installs, builds and runs every test twice: on SQLite, then on PostgreSQL in a throwaway
# cluster that lives in a temporary folder, listens only on a Unix socket there and is stopped
# and removed on every way out of this script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
jobs="$(nproc)"
cd "$root/build"

status=0
echo "== Tests on SQLite"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" || status=1

echo "== Tests on PostgreSQL"
pgbin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
pgdir="$(mktemp -d /tmp/medivane-pg.XXXXXX)"
pguser="$(id -un)"
run_pg() {
  # The server refuses to run as root: it runs as the postgres user then.
  if [ "$(id -u)" -eq 0 ]; then
    su postgres -s /bin/sh -c "$*"
  else
    sh -c "$*"
  fi
}
cleanup() {
  run_pg "'$pgbin/pg_ctl' -D '$pgdir/data' -m immediate stop" >/dev/null 2>&1 || true
  rm -rf "$pgdir"
}
trap cleanup EXIT INT TERM
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$pgdir"
  pguser=postgres
fi
run_pg "'$pgbin/initdb' -D '$pgdir/data' -A trust -U '$pguser' -E UTF8" >/dev/null
run_pg "'$pgbin/pg_ctl' -D '$pgdir/data' -l '$pgdir/server.log' -w \
  -o \"-k '$pgdir' -c listen_addresses='' -c fsync=off -c synchronous_commit=off \
  -c full_page_writes=off -c max_connections=200\" start" >/dev/null
export HOSPITAL_TEST_PG="host=$pgdir port=5432 user=$pguser dbname=postgres"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" || status=1
exit $status
