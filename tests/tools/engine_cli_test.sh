#!/usr/bin/env bash
# The command-line engine: output formats, and one-line errors with exit status 2 for bad input.
set -u
engine=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
check() {  # name, expected status, expected output (a whole-text regular expression), command...
    local name=$1 status=$2 pattern=$3
    shift 3
    local out rc
    out=$("$@" 2>&1)
    rc=$?
    if [ "$rc" != "$status" ] || ! [[ "$out" =~ ^${pattern}$ ]]; then
        echo "FAIL $name: status $rc, output: $out"
        failures=$((failures + 1))
    fi
}

printf '01010101\r\n10101010\r\n01010101\r\n00000000\r\n00000000\r\n20202020\r\n02020202\r\n20202020\r\n2\r\n' >"$dir/start.vlm"
printf '01010101\n10101010\n' >"$dir/short.vlm"
printf '01010101\n1010101\n01010101\n00000000\n00000000\n20202020\n02020202\n20202020\n2\n' >"$dir/shortline.vlm"
printf '01010101\n10101010\n01010105\n00000000\n00000000\n20202020\n02020202\n20202020\n2\n' >"$dir/badchar.vlm"
printf '11010101\n10101010\n01010101\n00000000\n00000000\n20202020\n02020202\n20202020\n2\n' >"$dir/light.vlm"

printf '[Event "Club"]\n[Result "*"]\n\n1. c3-d4 f6-g5 2. e3-f4 {forced} g5:e3:c5 *\n\n1. c3-d4 *\n' >"$dir/game.pdn"
printf '1. c3-d4 f6-g5\n2. e3-f4 g5:e3 *\n' >"$dir/illegal.pdn"

check "perft" 0 $'perft 1 7\nperft 2 49\nperft 3 302' "$engine" perft 3 "$dir/start.vlm" 2
check "moves" 0 $'mustcapture 0\n8 3 7 4\n8 5 7 4\n8 5 7 6\n8 7 7 6\n8 7 7 8\n8 9 7 8\n8 9 7 10' "$engine" moves "$dir/start.vlm" 2
check "eval" 0 'eval 0\.000000' "$engine" eval "$dir/start.vlm"
check "search" 0 $'score 0\\.000000\ntied 7\n([0-9]+ [0-9]+ [0-9]+ [0-9]+\n){7}choice random\nnodes 41231' "$engine" search 7 "$dir/start.vlm"
check "missing file" 2 '.*Can.t find.*' "$engine" eval "$dir/none.vlm"
check "short file" 2 '.*fewer than nine lines.*' "$engine" eval "$dir/short.vlm"
check "short line" 2 '.*Line 2 of the saved game is not 8 characters long.*' "$engine" eval "$dir/shortline.vlm"
check "bad character" 2 '.*Line 3 of the saved game, character 8, is not a digit from 0 to 4.*' "$engine" eval "$dir/badchar.vlm"
check "light square" 2 '.*Line 1 of the saved game, character 1, puts a piece on a light square.*' "$engine" eval "$dir/light.vlm"
check "one ply" 2 '.*PLIES must be a number from 2 to 30.*' "$engine" search 1 "$dir/start.vlm"
check "selfplay at one ply" 2 '.*PLIES must be a number from 2 to 11.*' "$engine" selfplay 1
check "bad side" 2 '.*side must be 1 or 2.*' "$engine" moves "$dir/start.vlm" 3
pdnboard() { "$engine" pdn "$@" | tr -d '\r'; }
check "pdn" 0 $'01010101\n10101010\n01010001\n00100000\n00000000\n20000020\n02020202\n20202020\n2' pdnboard "$dir/game.pdn"
check "pdn, second game, black to move" 0 $'01010101\n10101010\n01010001\n00001000\n00000000\n20202020\n02020202\n20202020\n1' pdnboard "$dir/game.pdn" 2
check "pdn, no such game" 2 '.*GAME must be a number from 1 to 2.*' "$engine" pdn "$dir/game.pdn" 3
check "pdn, illegal move" 2 '.*illegal.pdn: game 1: Move 2 of black, "g5:e3" \(line 2\), is not a legal move here' "$engine" pdn "$dir/illegal.pdn"
check "pdn, missing file" 2 '.*Can.t find.*' "$engine" pdn "$dir/none.pdn"
[ "$failures" = 0 ] && echo "all checks passed"
exit "$failures"
