#!/usr/bin/env bash
# Starts the club server on 127.0.0.1:8424 unless one is already listening there, then the game from the
# program folder of a build. The server stays up after the game closes (the next run reuses it); its
# database, photos and log are in the user's data folder, so they survive rebuilds and `make clean`.
set -euo pipefail
build=${1:-build}

club_listening() { (exec 3<>/dev/tcp/127.0.0.1/8424) 2>/dev/null; }

if [ -x "$build/bin/korvel-club" ] && ! club_listening; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/Korvel/club"
  mkdir -p "$data"
  settings=()
  if [ -f "$build/dist/Korvel/Korvel.ini" ]; then settings=(--settings "$build/dist/Korvel/Korvel.ini"); fi
  # Its own session: closing the game, or Ctrl+C in this terminal, leaves the club running.
  setsid nohup "$build/bin/korvel-club" "${settings[@]}" >>"$data/server.log" 2>&1 </dev/null &
  for _ in $(seq 1 50); do
    club_listening && break
    sleep 0.2
  done
  if club_listening; then
    echo "club server started on 127.0.0.1:8424 (log: $data/server.log)"
  else
    echo "the club server did not start; see $data/server.log" >&2
  fi
fi

exec "$build/dist/Korvel/korvel"
