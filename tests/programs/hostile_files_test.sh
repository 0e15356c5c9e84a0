#!/usr/bin/env bash
# What a player or a script may hand the programs in a file's place: each is refused with a
# message naming the file, or read within bounds, and the program ends on its own (a deadline
# stops one that waits or reads without end, and fails the test).
#   korvane-sim --play: /dev/zero, a link to it, a FIFO, a folder, a sparse 100 GB file, a
#     length that is not whole records;
#   korvane-sim --record: /dev/full, a FIFO, a folder (each left as it was), a disk that fills;
#   $XDG_CONFIG_HOME/user-dirs.dirs as a FIFO or a link to /dev/zero, for korvane-sim and
#     korvane-config;
#   korvane-config --set --file: a FIFO, a device, a link to one, a folder (left as they were).
#   hostile_files_test.sh SIM CONFIG FIXTURE
set -uo pipefail
sim=$1
config=$2
fixture=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
"$fixture" "$work/game" >/dev/null || exit 1
export XDG_CONFIG_HOME="$work/xdg-config" XDG_DATA_HOME="$work/xdg-data"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

# run WHAT EXPECTED_STATUS WORDS COMMAND...: the command ends by itself with the status, and
# (when WORDS is not empty) says WORDS on standard error.
run() {
  local what=$1 expected=$2 words=$3
  shift 3
  timeout -s KILL 30 "$@" >"$work/out" 2>"$work/err" </dev/null
  local code=$?
  if [ $code -eq 137 ]; then
    echo "$what: did not end by itself"; status=1
  elif [ $code -ne "$expected" ]; then
    echo "$what: status $code, expected $expected"; cat "$work/err"; status=1
  fi
  if [ -n "$words" ] && ! grep -q -F -- "$words" "$work/err"; then
    echo "$what: standard error does not say \"$words\""; cat "$work/err"; status=1
  fi
}

# ---- korvane-sim --play
mkfifo "$work/run.fifo"
mkdir "$work/run.folder"
ln -s /dev/zero "$work/run.zero"
truncate -s 100G "$work/run.huge"
head -c 1000 /dev/zero >"$work/run.partial"
for f in /dev/zero "$work/run.zero" "$work/run.fifo" "$work/run.folder" "$work/run.huge" "$work/run.partial"; do
  case $f in
    *fifo|*zero) why="not a regular file" ;;
    *folder) why="a folder, not a file" ;;
    *huge) why="larger than the 64 MB a recorded run may be" ;;
    *partial) why="1000 bytes are not a whole number of 260-byte records" ;;
  esac
  run "--play $f" 2 "cannot read $f: $why" "$sim" --dir "$work/game" --mission 1 --play "$f"
done

# ---- korvane-sim --record
for f in /dev/full "$work/run.fifo" "$work/run.folder"; do
  before=$(stat -c %F "$f")
  run "--record $f" 2 "cannot write $f: " "$sim" --dir "$work/game" --mission 1 --frames 30 --record "$f"
  [ "$(stat -c %F "$f")" = "$before" ] || { echo "--record $f: replaced"; status=1; }
done
# A disk that fills: files may grow to 2 KB here, so the 30 records (7.8 KB) do not fit. The
# limit's signal is ignored, as a full disk sends none.
run "--record on a full disk" 1 "cannot write $work/full.rec: File too large" \
  bash -c 'trap "" XFSZ; ulimit -f 4; exec "$@"' - "$sim" --dir "$work/game" --mission 1 --frames 30 \
  --record "$work/full.rec"

# ---- the XDG folder list
for kind in fifo device; do
  rm -f "$XDG_CONFIG_HOME/user-dirs.dirs"
  if [ $kind = fifo ]; then mkfifo "$XDG_CONFIG_HOME/user-dirs.dirs"; else ln -s /dev/zero "$XDG_CONFIG_HOME/user-dirs.dirs"; fi
  run "korvane-sim with user-dirs.dirs as a $kind" 0 "" "$sim" --dir "$work/game" --mission 1 --frames 30
  run "korvane-config --print with user-dirs.dirs as a $kind" 0 "" "$config" --dir "$work/game" --print
done
rm -f "$XDG_CONFIG_HOME/user-dirs.dirs"

# ---- korvane-config --set over what is not a settings file
ln -s "$work/run.fifo" "$work/to-fifo"
ln -s /dev/full "$work/to-full"
for f in "$work/run.fifo" /dev/full /dev/null "$work/to-fifo" "$work/to-full" "$work/run.folder"; do
  before=$(stat -c %F "$f")
  run "korvane-config --set --file $f" 1 "$f" "$config" --file "$f" --set sound=0
  [ "$(stat -c %F "$f")" = "$before" ] || { echo "korvane-config --file $f: replaced"; status=1; }
done

[ $status -eq 0 ] && echo "every hostile file is refused or read within bounds, and every program ends"
exit $status
