#!/usr/bin/env bash
# Builds the Debian packages (make package), installs them with apt on this machine, starts the installed
# game from its desktop entry's command, offscreen, to its menu screen and the installed club server to its
# "listening" line, checks the installed desktop entry, metainfo and manual pages, and removes the packages
# again, checking that nothing of them is left. Needs root or sudo, and apt's package lists to install what
# the packages depend on.
#
#   scripts/package-check.sh [BUILD]      (BUILD is the build folder, build by default)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PACKAGES="$BUILD-package/packages"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

say() { echo "package-check: $*"; }
fail() {
  echo "package-check: FAILED: $*" >&2
  exit 1
}

rm -rf "$PACKAGES"
make package BUILD="$BUILD"
game_deb=$(ls "$PACKAGES"/korvel_*.deb)
club_deb=$(ls "$PACKAGES"/korvel-club_*.deb)
for deb in "$game_deb" "$club_deb"; do
  say "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
done

work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge korvel korvel-club >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -qq "$(realpath "$game_deb")" "$(realpath "$club_deb")" >/dev/null
say "installed: $(dpkg-query -W -f='${Package} ${Version}, ' korvel korvel-club)"

# What the desktop and the software centres read.
desktop=/usr/share/applications/org.korvel.Korvel.desktop
desktop-file-validate "$desktop" || fail "desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/org.korvel.Korvel.metainfo.xml || fail "metainfo"
for size in 16 22 24 32 48 64 128 256 512; do
  [ -s "/usr/share/icons/hicolor/${size}x${size}/apps/korvel.png" ] || fail "no ${size}x${size} icon"
done
for page in korvel.6 korvel-club.1 korvel-engine.1 korvel-peer.1; do
  [ -s "/usr/share/man/man${page##*.}/$page.gz" ] || fail "no manual page $page"
done

# The game, started as the desktop starts it, by a player with a fresh data folder: it reaches the menu
# screen and its files are in the player's data folder, not in the installation.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
export XDG_DATA_HOME="$work/data"
QT_QPA_PLATFORM=offscreen timeout 120 $exec_line --start-check >"$work/game.out" 2>"$work/game.err" ||
  fail "the game did not reach its menu screen: $(cat "$work/game.out" "$work/game.err")"
[ "$(cat "$work/game.out")" = "menu screen" ] || fail "the game said: $(cat "$work/game.out" "$work/game.err")"
for file in Korvel.clb Korvel.net Korvel.cfg; do
  [ -s "$XDG_DATA_HOME/Korvel/game/$file" ] || fail "no $file in the player's data folder"
done
[ ! -e /usr/share/korvel/Korvel.cfg ] || fail "the game wrote into its installation"
say "the game reached its menu screen; the player's files are in $XDG_DATA_HOME/Korvel/game"

# The command-line tools run: korvel-engine plays, and both refuse what they cannot use as they say.
[ -n "$(korvel-engine selfplay 2 | tail -n 1)" ] || fail "korvel-engine selfplay printed nothing"
for tool in "korvel-engine eval /dev/null" "korvel-peer --name x"; do
  status=0
  $tool >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "$tool ended with $status, not 2"
done

# The club server, on a free port with a data folder of its own, to its "listening" line, then stopped.
korvel-club --port 0 --data "$work/club" >"$work/club.out" 2>&1 &
server_pid=$!
for _ in $(seq 1 300); do
  grep -q '^listening ' "$work/club.out" && break
  kill -0 "$server_pid" 2>/dev/null || fail "the club server stopped: $(cat "$work/club.out")"
  sleep 0.1
done
grep -q '^listening ' "$work/club.out" || fail "the club server did not listen: $(cat "$work/club.out")"
say "the club server: $(grep '^listening ' "$work/club.out")"
kill -TERM "$server_pid"
status=0
wait "$server_pid" || status=$?
server_pid=""
[ "$status" -eq 0 ] || fail "the club server ended with $status on SIGTERM"

# Both packages leave nothing behind.
$SUDO apt-get remove -y -qq --purge korvel korvel-club >/dev/null
for path in /usr/bin/korvel /usr/bin/korvel-club /usr/bin/korvel-engine /usr/bin/korvel-peer /usr/share/korvel \
  "$desktop" /usr/share/metainfo/org.korvel.Korvel.metainfo.xml /usr/share/icons/hicolor/256x256/apps/korvel.png; do
  [ ! -e "$path" ] || fail "$path is left after removing the packages"
done
say "installed, started and removed: $(basename "$game_deb") $(basename "$club_deb")"
