#!/usr/bin/env bash
# korvane-sim SIM with FIXTURE's game folder: each data file of a mission replaced by a folder, a
# FIFO, a link to /dev/zero, a sparse file of 100 GB (a briefing with no line feed at all) or a
# link to its own copy outside data/ (config.dat, a settings file, may be anywhere) ends
# the run with status 1, the file's path and why on standard error, never a silent game and
# never a wait (a FIFO opened the plain way waits for a writer for ever, /dev/zero and the sparse
# file read for minutes).
set -uo pipefail
sim=$1
fixture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for kind in folder fifo device huge outside; do
  for file in data/map1/temp.bd1 data/map1/ext.pd1 data/map1/ext.txt config.dat; do
    rm -rf "$work/game"
    "$fixture" "$work/game" >/dev/null || exit 1
    cp "$work/game/$file" "$work/copy" 2>/dev/null || : >"$work/copy"
    rm -f "$work/game/$file"
    case $kind in
      folder) mkdir -p "$work/game/$file"; why="a folder, not a file" ;;
      fifo) mkfifo "$work/game/$file"; why="not a regular file" ;;
      device) ln -s /dev/zero "$work/game/$file"; why="not a regular file" ;;
      huge) truncate -s 100G "$work/game/$file"; why="larger than" ;;
      outside) ln -s "$work/copy" "$work/game/$file"; why="a link leading out of the game's data folder" ;;
    esac
    timeout 60 "$sim" --dir "$work/game" --mission 1 --frames 60 >"$work/out.txt" 2>"$work/err.txt"
    code=$?
    if [ "$file" = config.dat ]; then
      # Without a readable config.dat the run takes the default settings, as without one at all;
      # one elsewhere through a link is read.
      expected=0
    else
      expected=1
    fi
    if [ $code -eq 124 ]; then
      echo "$file as a $kind: the run waited and was stopped"; status=1
    elif [ $code -ne $expected ]; then
      echo "$file as a $kind: exit status $code, expected $expected"; cat "$work/err.txt"; status=1
    fi
    if [ $expected -eq 1 ] && ! grep -q -F "$file: $why" "$work/err.txt"; then
      echo "$file as a $kind: standard error does not name it and why"; cat "$work/err.txt"; status=1
    fi
  done
done
[ $status -eq 0 ] && echo "every unreadable data file ends the run and is named"
exit $status
