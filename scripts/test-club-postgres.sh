#!/usr/bin/env bash
# Runs the club server's tests against a real PostgreSQL: a throw-away cluster in a temporary folder,
# owned by the "postgres" user (the server refuses to run as root), reachable only through its socket.
# Usage: scripts/test-club-postgres.sh [BUILD]   (skips with a message when PostgreSQL is not installed)
set -euo pipefail
build=${1:-build}
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "PostgreSQL is not installed; the club tests on PostgreSQL are skipped"
  exit 0
fi
tests=$(realpath "$build/tests/server/korvel_server_tests")
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || useradd --system --no-create-home postgres
  run_as=(runuser -u postgres --)
fi
work=$(mktemp -d /tmp/korvel-pg.XXXXXX)
chmod 755 "$work"
[ "$(id -u)" -eq 0 ] && chown postgres "$work"
port=$((20000 + RANDOM % 20000))
stop() {
  "${run_as[@]}" "$bindir/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop EXIT
"${run_as[@]}" "$bindir/initdb" -D "$work/data" -U postgres --auth=trust >/dev/null
"${run_as[@]}" "$bindir/pg_ctl" -D "$work/data" -l "$work/log" -w \
  -o "-c listen_addresses='' -k $work -p $port -c fsync=off" start >/dev/null
export KORVEL_TEST_POSTGRES="postgresql://postgres@localhost:$port/postgres?host=$work"
QT_QPA_PLATFORM=offscreen "$tests"
