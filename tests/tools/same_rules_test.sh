#!/usr/bin/env bash
# korvane-mapc check and korvane-assets check apply one rule set: on the default data pack
# (DATAGEN, then MAPC build of CONTENT) each damage the game trips on is an error of both tools,
# on the whole game folder and, where it is in one map, on that map folder too.
#   same_rules_test.sh DATAGEN MAPC ASSETS CONTENT
set -uo pipefail
datagen=$1
mapc=$2
assets=$3
content=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ASAN_OPTIONS=detect_leaks=0 "$datagen" "$work/pack" >/dev/null || exit 1
"$mapc" build "$content" "$work/pack" >/dev/null || exit 1
status=0
"$mapc" check "$work/pack" >"$work/out" 2>&1 || { echo "the pack itself fails korvane-mapc check"; tail -5 "$work/out"; status=1; }
"$assets" check "$work/pack" >"$work/out" 2>&1 || { echo "the pack itself fails korvane-assets check"; grep failed "$work/out" | head -5; status=1; }

# NAME DAMAGE NAMED MAP: copies the pack, runs DAMAGE in it, and expects both tools to fail on
# the game folder (and on data/MAP when MAP is not "-"), naming NAMED.
case_of() {
  local name=$1 damage=$2 named=$3 map=$4
  rm -rf "$work/game"
  cp -r "$work/pack" "$work/game"
  (cd "$work/game" && eval "$damage")
  local targets=("$work/game")
  [ "$map" != "-" ] && targets+=("$work/game/data/$map")
  for target in "${targets[@]}"; do
    for tool in "$mapc" "$assets"; do
      timeout -s KILL 120 "$tool" check "$target" >"$work/out" 2>&1
      local code=$?
      if [ $code -ne 1 ] || ! grep -q -F "$named" "$work/out"; then
        echo "$name: $(basename "$tool") check ${target#$work/} gave status $code without naming $named"
        grep -i -E "error|failed" "$work/out" | head -3
        status=1
      fi
    done
  done
}
nan_facing="printf '\\x00\\x00\\xc0\\x7f' | dd of=data/map1/ext.pd1 bs=1 seek=14 conv=notrunc status=none"
bad_cp932="{ head -n 3 data/map1/ext.txt; printf '\\x81\\x20\\r\\n'; } >t && mv t data/map1/ext.txt"
case_of "a facing that is not a number" "$nan_facing" "ext.pd1" map1
case_of "a briefing that is not CP932" "$bad_cp932" "ext.txt" map1
case_of "a missing mesh" "rm data/model/up0.x" "up0.x" -
case_of "a missing sound" "rm data/sound/bang1.wav" "bang1.wav" -
case_of "a missing fixed texture" "rm data/scope.dds" "scope.dds" -
case_of "a missing point file" "rm data/map1/ext.pd1" "ext.pd1" map1
case_of "a missing briefing" "rm data/map1/ext.txt" "ext.txt" map1
[ $status -eq 0 ] && echo "both checkers refuse every damage, on the game folder and on its map folder"
exit $status
