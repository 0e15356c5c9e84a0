#!/usr/bin/env bash
# korvane-sim SIM with FIXTURE's game folder: each data file of a mission replaced by a folder of
# its name ends the run with status 1, the file's path on standard error, never a silent game.
set -uo pipefail
sim=$1
fixture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for file in data/map1/temp.bd1 data/map1/ext.pd1 data/map1/ext.txt config.dat; do
  rm -rf "$work/game"
  "$fixture" "$work/game" >/dev/null || exit 1
  rm -f "$work/game/$file"
  mkdir -p "$work/game/$file"
  "$sim" --dir "$work/game" --mission 1 --frames 60 >"$work/out.txt" 2>"$work/err.txt"
  code=$?
  if [ "$file" = config.dat ]; then
    # Without a readable config.dat the run takes the default settings, as without one at all.
    expected=0
  else
    expected=1
  fi
  if [ $code -ne $expected ]; then
    echo "$file as a folder: exit status $code, expected $expected"; cat "$work/err.txt"; status=1
  fi
  if [ $expected -eq 1 ] && ! grep -q -F "$file: a folder, not a file" "$work/err.txt"; then
    echo "$file as a folder: standard error does not name it"; cat "$work/err.txt"; status=1
  fi
done
[ $status -eq 0 ] && echo "every unreadable data file ends the run and is named"
exit $status
