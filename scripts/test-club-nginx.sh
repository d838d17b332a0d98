#!/usr/bin/env bash
# The club past one machine: a throw-away PostgreSQL, two korvel-club processes on it, and nginx in front
# with deploy/nginx/korvel-club.conf and a self-signed certificate. Club requests go through HTTPS (accounts,
# a login, transfers, chat); one server is stopped half-way and the other serves on, with every session;
# at the end nothing acknowledged is missing and no Vyx was made or lost.
# Usage: scripts/test-club-nginx.sh KORVEL_CLUB   (exit 77, "skipped", without nginx, PostgreSQL, openssl or curl)
set -euo pipefail
club=$(realpath "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
nginx=$(command -v nginx || { [ -x /usr/sbin/nginx ] && echo /usr/sbin/nginx; } || true)
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
skip() { echo "$1; the club through nginx is not tested"; exit 77; }
[ -n "$nginx" ] || skip "nginx is not installed"
[ -n "$bindir" ] && [ -x "$bindir/initdb" ] || skip "PostgreSQL is not installed"
command -v openssl >/dev/null || skip "openssl is not installed"
command -v curl >/dev/null || skip "curl is not installed"

run_as=()
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || useradd --system --no-create-home postgres
  run_as=(runuser -u postgres --)
fi
work=$(mktemp -d /tmp/korvel-nginx.XXXXXX)
chmod 755 "$work"
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  "${run_as[@]}" "$bindir/pg_ctl" -D "$work/pg" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop EXIT
fail() {
  echo "FAILED: $1"
  for log in "$work"/club1.log "$work"/club2.log "$work"/nginx-error.log; do
    [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
  done
  exit 1
}
free_port() { echo $((20000 + RANDOM % 20000)); }

# PostgreSQL, reachable only through its socket.
mkdir "$work/pg" "$work/socket"
[ "$(id -u)" -eq 0 ] && chown postgres "$work/pg" "$work/socket"
pgport=$(free_port)
"${run_as[@]}" "$bindir/initdb" -D "$work/pg" -U postgres --auth=trust >/dev/null
"${run_as[@]}" "$bindir/pg_ctl" -D "$work/pg" -l "$work/socket/log" -w \
  -o "-c listen_addresses='' -k $work/socket -p $pgport -c fsync=off" start >/dev/null
db="postgresql://postgres@localhost:$pgport/postgres?host=$work/socket"

# Two club servers on that database, believing the proxy's forwarded address.
https=$(free_port)
http=$(free_port)
start_club() {
  local n=$1
  "$club" --listen 127.0.0.1 --port 0 --data "$work/data$n" --db "$db" --trusted-proxy 127.0.0.1 \
    --public "https://127.0.0.1:$https" --min-game-seconds 0 >"$work/club$n.log" 2>&1 &
  pids+=($!)
  eval "club${n}_pid=$!"
  for _ in $(seq 100); do
    grep -q '^listening ' "$work/club$n.log" && break
    sleep 0.1
  done
  eval "club${n}_port=$(sed -n 's/^listening .*:\([0-9]*\)$/\1/p' "$work/club$n.log")"
}
start_club 1
start_club 2
[ -n "$club1_port" ] && [ -n "$club2_port" ] || fail "the club servers did not start"

# nginx with the delivered configuration, on this test's ports and certificate.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
mkdir -p "$work/tmp" && chmod 777 "$work/tmp"
sed -e "s|127.0.0.1:8424|127.0.0.1:$club1_port|; s|127.0.0.1:8425|127.0.0.1:$club2_port|" \
  -e "s|listen 80;|listen 127.0.0.1:$http;|; s|listen 443 ssl http2;|listen 127.0.0.1:$https ssl http2;|" \
  -e "/listen \[::\]/d" -e "s|/etc/korvel-club/tls/fullchain.pem|$work/cert.pem|" \
  -e "s|/etc/korvel-club/tls/privkey.pem|$work/key.pem|" "$root/deploy/nginx/korvel-club.conf" >"$work/korvel-club.conf"
cat >"$work/nginx.conf" <<CONF
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
worker_processes 1;
events { worker_connections 256; }
http {
    access_log $work/nginx-access.log;
    client_body_temp_path $work/tmp/body;
    proxy_temp_path $work/tmp/proxy;
    fastcgi_temp_path $work/tmp/fastcgi;
    uwsgi_temp_path $work/tmp/uwsgi;
    scgi_temp_path $work/tmp/scgi;
    include $work/korvel-club.conf;
}
CONF
"$nginx" -p "$work" -e "$work/nginx-error.log" -c "$work/nginx.conf" 2>>"$work/nginx-error.log" &
pids+=($!)
base="https://127.0.0.1:$https/club"
for _ in $(seq 100); do
  curl -s --cacert "$work/cert.pem" "$base/my-address" >/dev/null 2>&1 && break
  sleep 0.1
done

# One request through the proxy: SCRIPT BODY [COOKIE-JAR]; the answer, or "failed".
post() {
  local jar=${3:-$work/nobody.jar}
  curl -sS --max-time 20 --cacert "$work/cert.pem" -b "$jar" -c "$jar" \
    -H 'Content-Type: application/x-www-form-urlencoded' --data-binary "$2" "$base/$1" 2>/dev/null || echo failed
}
account() {
  echo "nick=$1&pw=secret9&city=Ostal&country1=Russia&country2=1-001&sex=M&email=$1@club.org&dater=01.02.2026&R01=xxx&R02=xxx&R03=xxx&R04=0&R05=0&R06=0"
}

[ "$(curl -s --cacert "$work/cert.pem" "$base/my-address" | tr -d '\r\n')" = 127.0.0.1 ] ||
  fail "my-address through the proxy"
[ "$(curl -s --cacert "$work/cert.pem" -H 'X-Real-IP: 203.0.113.9' -H 'X-Forwarded-For: 203.0.113.9' \
  "$base/my-address" | tr -d '\r\n')" = 127.0.0.1 ] || fail "a forged client address passed the proxy"
curl -sf "http://127.0.0.1:$https/club/my-address" >/dev/null 2>&1 && fail "the club answered without TLS"
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$http/club/my-address")" = 301 ] ||
  fail "plain HTTP is not sent to HTTPS"
curl -s -o /dev/null "https://127.0.0.1:$https/club/my-address" 2>/dev/null &&
  fail "an unknown certificate was accepted"

for nick in amber bobby; do
  case $(post accounts "$(account $nick)") in *ok*) ;; *) fail "creating $nick" ;; esac
done
"$club" credit amber 1000 --db "$db" --data "$work/data1" >/dev/null || fail "crediting amber"
case $(post accounts "nick=amber&pw=secret9&label0=0" "$work/amber.jar") in
  '$'*) ;; *) fail "amber's login" ;;
esac

rounds=24
transfers=0 lines=0
for i in $(seq "$rounds"); do
  if [ "$i" -eq $((rounds / 2)) ]; then
    kill -TERM "$club1_pid"
    wait "$club1_pid" || fail "the first server did not stop cleanly"
  fi
  answer=$(post accounts "nick=bobby&labelvyxsave=0&R04=3" "$work/amber.jar")
  if [ "$answer" = '$1ok#' ]; then
    transfers=$((transfers + 1))
    [ "$(post accounts "nick=amber&labelvyxsave=0&R04=-3" "$work/amber.jar")" = '$1ok#' ] ||
      fail "the debit after transfer $i"
  elif [ "$i" -gt $((rounds / 2 + 1)) ]; then
    fail "transfer $i after the first server stopped: $answer"
  fi
  answer=$(post world "gid=100&nick=Reader&city=Moscow&country=1-001&score=1&R7=M&R8=4.0&R9=12:00_01.02.2026_Korvel&R10=line$i*")
  case $answer in
    '$no#' | failed | '') [ "$i" -le $((rounds / 2 + 1)) ] || fail "chat line $i after the first server stopped" ;;
    '$'*) lines=$((lines + 1)) ;;
    *) fail "chat line $i: $answer" ;;
  esac
done
[ "$transfers" -ge $((rounds - 2)) ] || fail "only $transfers of $rounds transfers went through"

# Nothing acknowledged is lost, nothing made: read back through the server that serves on.
case $(post accounts "nick=bobby&pw=secret9&label0=0" "$work/bobby.jar") in
  '$'*) ;; *) fail "bobby's login" ;;
esac
amber=$(post accounts "nick=amber&labelvyxread=0" "$work/amber.jar")
bobby=$(post accounts "nick=bobby&labelvyxread=0" "$work/bobby.jar")
[ "$bobby" = "\$$((3 * transfers))#" ] || fail "bobby holds $bobby after $transfers transfers of 3"
[ "$amber" = "\$$((1000 - 3 * transfers))#" ] || fail "amber holds $amber after $transfers transfers of 3"
count=$(post world "rgid=100")
[ "$count" = "\$$lines#" ] || fail "the chat counts $count, $lines lines were acknowledged"
grep -q "access address=127.0.0.1 script=/club/world" "$work/club2.log" || fail "the second server's log"
echo "the club through nginx over HTTPS: $transfers transfers and $lines chat lines, one server stopped half-way, nothing lost"
