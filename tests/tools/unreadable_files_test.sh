#!/usr/bin/env bash
# korvane-mapc MAPC and korvane-assets ASSETS on a game folder whose data files are a link that
# loops, a folder, a FIFO and a link out of data/: each tool ends on its own (status 1, no abort,
# no hang) and names the file.
set -uo pipefail
mapc=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
mkdir -p "$work/game/data/map1" "$work/game/data/map2/temp.bd1" "$work/game/data/map3"
ln -s temp.bd1 "$work/game/data/map1/temp.bd1"
mkfifo "$work/game/data/map3/temp.bd1"
# Runs a tool with a deadline; its status and output land in $code and $work/out.
run() {
  timeout -s KILL 60 "$@" >"$work/out" 2>&1
  code=$?
}
expect() {  # WHAT NAME: the run ended with status 1 and named NAME
  if [ $code -ne 1 ]; then echo "$1: status $code, expected 1"; cat "$work/out"; status=1; fi
  if ! grep -q -F "$2" "$work/out"; then echo "$1: $2 is not named"; cat "$work/out"; status=1; fi
}
run "$mapc" check "$work/game"; expect "mapc check of the game folder" "map1/temp.bd1"
run "$mapc" check "$work/game/data/map1"; expect "mapc check of the looping map" "map1/temp.bd1"
run "$mapc" check "$work/game/data/map2"; expect "mapc check of the folder map" "map2/temp.bd1"
run "$mapc" check "$work/game/data/map3"; expect "mapc check of the FIFO map" "map3/temp.bd1"
run "$mapc" preview "$work/game/data/map1" - "$work/p.png"; expect "mapc preview of the looping map" "map1/temp.bd1"
run "$assets" check "$work/game"; expect "assets check of the game folder" "map1/temp.bd1"
grep -q -F "map2/temp.bd1: failed: a folder, not a file" "$work/out" || { echo "assets: the folder is not named"; cat "$work/out"; status=1; }
grep -q -F "map3/temp.bd1: failed: not a regular file" "$work/out" || { echo "assets: the FIFO is not named"; cat "$work/out"; status=1; }
run "$assets" check "$work/game/data/map1/temp.bd1"; expect "assets check of the looping file" "map1/temp.bd1"
# Texture names that climb out of the game folder are errors of both checkers.
mkdir -p "$work/names/data/map1"
cat >"$work/map.json" <<'JSON'
{"textures": ["../../../../../../../etc/passwd", "floor.bmp"],
 "blocks": [{"box": [-100, -10, -100, 100, 0, 100], "tex": 0}]}
JSON
"$mapc" compile "$work/map.json" "$work/names/data/map1/temp.bd1" >/dev/null 2>&1 || { echo "cannot compile the map"; status=1; }
run "$mapc" check "$work/names/data/map1"; expect "mapc check of a name leaving the folder" "leaves the game folder"
run "$assets" check "$work/names/data/map1/temp.bd1"; expect "assets check of a name leaving the folder" "leaves the game folder"
# A texture in the map folder that is a link out of data/: the game will not open it, and both
# checkers call it an error.
mkdir -p "$work/linked/data/map1"
cat >"$work/map2.json" <<'JSON'
{"textures": ["floor.bmp"], "blocks": [{"box": [-100, -10, -100, 100, 0, 100], "tex": 0}]}
JSON
"$mapc" compile "$work/map2.json" "$work/linked/data/map1/temp.bd1" >/dev/null 2>&1 || { echo "cannot compile the map"; status=1; }
printf 'BM' >"$work/outside.bmp"
ln -s "$work/outside.bmp" "$work/linked/data/map1/floor.bmp"
run "$mapc" check "$work/linked/data/map1"; expect "mapc check of a link out of data/" "floor.bmp is a link leading out of the game's data folder"
run "$assets" check "$work/linked/data/map1"; expect "assets check of a link out of data/" "floor.bmp: failed: cannot open: a link leading out of the game's data folder"
# A map source that is a FIFO is named for what it is, not called missing.
mkdir -p "$work/content/map1"
mkfifo "$work/content/map1/map.json"
run "$mapc" check "$work/content"; expect "mapc check of a FIFO map source" "map.json is not a regular file"
grep -q -F "map1/map.json is missing" "$work/out" && { echo "mapc check: the FIFO map.json is called missing"; status=1; }
# A preview goes only into a folder that is there: none is made for it.
run "$mapc" preview "$work/linked/data/map1" - "$work/no/such/folder/p.png"; expect "mapc preview into no folder" "cannot write $work/no/such/folder/p.png"
[ -e "$work/no" ] && { echo "mapc preview made the folders of its output"; status=1; }
[ $status -eq 0 ] && echo "every unreadable file is named, no tool aborts or waits"
exit $status
