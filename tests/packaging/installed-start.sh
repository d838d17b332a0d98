#!/usr/bin/env bash
# An installation made by `cmake --install` into a temporary prefix holds what the desktop needs, and the
# installed game, started as the desktop entry starts it with a fresh data folder, reaches its menu screen
# with the player's files in the data folder and nothing written into the installation; a second start
# keeps what the first one wrote.
#
#   installed-start.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/korvel bin/korvel-engine bin/korvel-peer bin/korvel-club \
  share/korvel/Korvel.ini share/korvel/Korvel.clb share/korvel/Korvel.net \
  share/korvel/VyxBoards02.rcc share/korvel/VyxBSpeech2.rcc \
  share/applications/org.korvel.Korvel.desktop share/metainfo/org.korvel.Korvel.metainfo.xml \
  share/man/man6/korvel.6.gz share/man/man1/korvel-club.1.gz share/man/man1/korvel-engine.1.gz \
  share/man/man1/korvel-peer.1.gz; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/korvel.png"
  [ -s "$icon" ] || fail "no ${size}x${size} icon"
  # The PNG header's width and height.
  [ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')" = "0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))" ] ||
    fail "the ${size}x${size} icon has another size"
done
desktop-file-validate "$prefix/share/applications/org.korvel.Korvel.desktop"

exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/org.korvel.Korvel.desktop")
before=$(find "$prefix" -type f | sort | xargs md5sum)
export XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen
# The game's own lines on standard output and error (Qt's notes left out).
start() {
  PATH="$prefix/bin:$PATH" timeout 120 $exec_line --start-check >"$work/out" 2>"$work/err"
}
said() { cat "$work/out"; grep '^korvel: ' "$work/err" || true; }
start || fail "no menu screen: $(said)"
[ "$(said)" = "menu screen" ] || fail "the game said: $(said)"
player="$XDG_DATA_HOME/Korvel/game"
for file in Korvel.clb Korvel.net Korvel.cfg; do
  [ -s "$player/$file" ] || fail "no $file in the player's data folder"
done
cmp -s "$player/Korvel.clb" "$prefix/share/korvel/Korvel.clb" || fail "the members file was not the delivered one"
[ "$(find "$prefix" -type f | sort | xargs md5sum)" = "$before" ] || fail "the game wrote into its installation"

# A second start uses the same folder; a history the player's copy damaged is refused, not replaced by the
# delivered one.
start || fail "no menu screen the second time: $(said)"
[ "$(said)" = "menu screen" ] || fail "the game said the second time: $(said)"
printf 'X' | dd of="$player/Korvel.net" bs=1 seek=0 conv=notrunc status=none
changed=$(md5sum <"$player/Korvel.net")
start && fail "a damaged history passed: $(said)"
[[ "$(said)" == *Korvel.net* ]] || fail "the refusal did not name the history: $(said)"
[ "$(md5sum <"$player/Korvel.net")" = "$changed" ] || fail "the player's history was overwritten"
echo "installed into $prefix; the game started twice from $player"
