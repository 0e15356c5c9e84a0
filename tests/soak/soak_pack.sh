#!/usr/bin/env bash
# soak_pack.sh BIN_DIR CONTENT_DIR FRAMES [JOBS]: builds the default data pack (art and sound
# with korvane-datagen, maps, missions and briefings with korvane-mapc) into a fresh game
# directory and soaks every mission of it with soak.sh.
set -euo pipefail
bin=$1
content=$2
frames=$3
jobs=${4:-1}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The pack's tools are not what is soaked; fontconfig's caches need not be leak-checked here.
ASAN_OPTIONS=detect_leaks=0 "$bin/korvane-datagen" "$work/game" >/dev/null
ASAN_OPTIONS=detect_leaks=0 "$bin/korvane-mapc" build "$content" "$work/game" >/dev/null
bash "$here/soak.sh" "$bin/korvane-sim" "$work/game" "$frames" "$jobs"
