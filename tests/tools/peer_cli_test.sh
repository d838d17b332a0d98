#!/usr/bin/env bash
# korvel-peer: two processes play a whole game over loopback and agree on the result; bad arguments give
# one line and status 2; a game that never comes about gives status 1.
set -u
peer=$1
dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$dir"' EXIT
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

for slot in 7 9; do
    # From move 150 on the host offers a draw at each turn and the guest accepts: two computers shuffling their
    # kings could otherwise play on for thousands of moves.
    timeout 330 "$peer" --host 0 --name Host1 --slot "$slot" --offer-draw 150 >"$dir/host.out" 2>&1 &
    host=$!
    for _ in $(seq 300); do
        grep -q '^listening ' "$dir/host.out" && break
        sleep 0.1
    done
    port=$(sed -n 's/^listening \([0-9]*\)$/\1/p' "$dir/host.out")
    if [ -z "$port" ]; then
        fail "slot $slot: the host printed no port"
        kill "$host" 2>/dev/null
        wait "$host"
        continue
    fi
    timeout 300 "$peer" --join "127.0.0.1:$port" --name Guest2 --slot "$slot" --draw accept >"$dir/guest.out" 2>&1
    guest_status=$?
    wait "$host"
    host_status=$?
    host_result=$(sed -n 's/^result //p' "$dir/host.out")
    guest_result=$(sed -n 's/^result //p' "$dir/guest.out")
    [ "$host_status" = 0 ] && [ "$guest_status" = 0 ] || fail "slot $slot: status host $host_status guest $guest_status"
    case "$host_result/$guest_result" in
        won/lost | lost/won | drawn/drawn) ;;
        *) fail "slot $slot: results disagree: host '$host_result', guest '$guest_result'" ;;
    esac
    # Every step one side sent is a step the other side received, in the same order.
    diff <(sed -n 's/^> \(hh.*\)/\1/p' "$dir/host.out") <(sed -n 's/^< \(hh.*\)/\1/p' "$dir/guest.out") >/dev/null ||
        fail "slot $slot: the guest did not receive the host's steps as sent"
    grep -q '^< vyx2415connect1Guest2' "$dir/host.out" || fail "slot $slot: no request at the host"
    grep -q '^< connect2Host1$' "$dir/guest.out" || fail "slot $slot: no answer at the guest"
    if [ "$slot" = 9 ]; then
        grep -q '^< vyx2415connect1Guest2\$1000$' "$dir/host.out" || fail "slot 9: the request carries no rating"
        grep -q '^> ht' "$dir/host.out" || fail "slot 9: the first move sends its time"
    else
        [ "$(sed -n '/^> hh/,$p' "$dir/host.out" | grep -m1 -n '^> ht' | cut -d: -f1)" != 2 ] ||
            fail "slot 7: the host reported its time after the first move"
    fi
done

check_status() {  # name, expected status, command...
    local name=$1 status=$2
    shift 2
    local out rc
    out=$(timeout 20 "$@" 2>&1)
    rc=$?
    [ "$rc" = "$status" ] || fail "$name: status $rc, output: $out"
    if [ "$status" = 2 ] && [ "$(printf '%s\n' "$out" | wc -l)" != 1 ]; then fail "$name: not one line: $out"; fi
}
check_status "no role" 2 "$peer" --name X
check_status "bad level" 2 "$peer" --host 0 --level 8
check_status "bad slot" 2 "$peer" --host 0 --slot 5
check_status "rating outside slot 9" 2 "$peer" --host 0 --rating 1000
check_status "bad address" 2 "$peer" --join nowhere:1
check_status "bad draw answer" 2 "$peer" --host 0 --draw maybe
check_status "draw offered too early" 2 "$peer" --host 0 --offer-draw 10
check_status "participant folder outside slot 9" 2 "$peer" --host 0 --folder "$dir"
check_status "club without a participant" 2 "$peer" --host 0 --slot 9 --club http://127.0.0.1:1/club/stats
check_status "participant with a rating of its own" 2 "$peer" --host 0 --slot 9 --folder "$dir" --rating 1200
check_status "club that is no web address" 2 "$peer" --host 0 --slot 9 --folder "$dir" --club ftp://x
check_status "folder without a participant file" 1 "$peer" --host 0 --slot 9 --folder "$dir"
# Port 1 is a system port nobody serves here.
check_status "nobody listening" 1 "$peer" --join "127.0.0.1:1"

exit $((failures > 0))
