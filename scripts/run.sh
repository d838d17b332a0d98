#!/usr/bin/env bash
# Starts the game from the program folder of a build.
set -euo pipefail
build=${1:-build}
if [ -x "$build/dist/Korvel/korvel" ]; then
  exec "$build/dist/Korvel/korvel"
fi
# Until the game window is built, the computer plays itself and prints the moves.
exec "$build/bin/korvel-engine" selfplay
