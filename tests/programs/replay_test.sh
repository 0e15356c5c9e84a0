#!/usr/bin/env bash
# Record then replay: korvane-sim SIM, korvane-sim-fixture FIXTURE and korvane-config CONFIG.
# The same seed and the recorded input give the same summary, from a mission and from the
# opening; another seed gives another world. A recorded run's header names its start, seed and
# settings, so --play FILE needs nothing else; a bare file of records replays on the start the
# options give; a header that does not fit is refused.
set -euo pipefail
sim=$1
fixture=$2
config=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The run played mission 1: it is still in it, or the fight there has already ended (the AI
# fights back, so the scripted player may lose early) and the game went on from there.
played_mission_1() {
  grep -q '^result [12] mission 1 frame' "$1" || { grep -q '^state 3$' "$1" && grep -q '^mission 1$' "$1"; }
}

"$fixture" "$work/game" --mission-input "$work/mission.rec" 500 --opening-input "$work/opening.rec" 500

"$sim" --dir "$work/game" --mission 1 --seed 7 --play "$work/mission.rec" --record "$work/a.rec" >"$work/a.txt"
# The recording is the 40-byte header, then the very records played.
cmp <(tail -c +41 "$work/a.rec") "$work/mission.rec"
head -c 4 "$work/a.rec" | grep -q '^KVRN$'
"$sim" --dir "$work/game" --mission 1 --seed 7 --play "$work/a.rec" >"$work/b.txt"
diff "$work/a.txt" "$work/b.txt"
grep -q '^frames 500$' "$work/a.txt"
played_mission_1 "$work/a.txt"

"$sim" --dir "$work/game" --seed 11 --play "$work/opening.rec" --record "$work/c.rec" >"$work/c.txt"
"$sim" --dir "$work/game" --seed 11 --play "$work/c.rec" >"$work/d.txt"
diff "$work/c.txt" "$work/d.txt"
played_mission_1 "$work/c.txt"

# The header alone starts the replay: no --mission, no --seed; options that agree change nothing.
"$sim" --dir "$work/game" --play "$work/a.rec" >"$work/h.txt"
diff "$work/a.txt" "$work/h.txt"
"$sim" --dir "$work/game" --play "$work/a.rec" --mission 1 --seed 7 >"$work/h.txt"
diff "$work/a.txt" "$work/h.txt"
"$sim" --dir "$work/game" --play "$work/c.rec" >"$work/h.txt"
diff "$work/c.txt" "$work/h.txt"

# The header's settings, not the game folder's config.dat of today: with forward and back
# swapped in config.dat, the bare run goes elsewhere and the recorded one does not.
cp -r "$work/game" "$work/swapped"
"$config" --file "$work/swapped/config.dat" --set "MOVE FORWARD=S" --set "MOVE BACK=W" >/dev/null
"$sim" --dir "$work/swapped" --play "$work/a.rec" >"$work/h.txt"
diff "$work/a.txt" "$work/h.txt"
"$sim" --dir "$work/swapped" --mission 1 --seed 7 --play "$work/mission.rec" >"$work/h.txt"
if diff -q "$work/a.txt" "$work/h.txt" >/dev/null; then
  echo "the swapped keys changed nothing: the test shows nothing" >&2
  exit 1
fi

# A header that does not fit: status 2 and the reason, naming the file.
refused() {
  local file=$1 words=$2
  shift 2
  local status=0
  "$sim" --dir "$work/game" --play "$file" "$@" >/dev/null 2>"$work/err.txt" || status=$?
  if [ "$status" != 2 ] || ! grep -qF -- "$file: $words" "$work/err.txt"; then
    echo "--play $file $*: status $status, said: $(cat "$work/err.txt")" >&2
    exit 1
  fi
}
refused "$work/a.rec" "the run was recorded with seed 7, not 8" --seed 8
refused "$work/a.rec" "the run was recorded from mission 1, not mission 2" --mission 2
refused "$work/c.rec" "the run was recorded from the opening, not mission 1" --mission 1
refused "$work/a.rec" "the run was recorded without --autoplay" --autoplay
# byte offset, byte, what is said
while read -r at byte words; do
  cp "$work/a.rec" "$work/bad.rec"
  printf "\\x$byte" | dd of="$work/bad.rec" bs=1 seek="$at" conv=notrunc 2>/dev/null
  refused "$work/bad.rec" "$words"
done <<'CASES'
4 02 it is a run file of version 2; this game reads version 1
6 30 its header says it is 48 bytes long; a version 1 header is 40
8 05 its start is 5; known are 0 (the opening) and 1 (a chosen mission)
9 63 it names mission 99, past the mission table
10 04 its flags 4 are not known
CASES
head -c 20 "$work/a.rec" >"$work/short.rec"
refused "$work/short.rec" "its header is cut short (20 of 40 bytes)"

# Idle input, recorded, replays too; and a different seed moves the humans elsewhere. Its
# records run out before the mission has a result: the replay ends there with status 4 and
# says so (korvane --play ends the same run the same way).
"$sim" --dir "$work/game" --mission 1 --seed 7 --frames 50 --record "$work/e.rec" >"$work/e.txt"
status=0
"$sim" --dir "$work/game" --mission 1 --seed 7 --play "$work/e.rec" >"$work/f.txt" 2>"$work/err.txt" || status=$?
if [ "$status" != 4 ] || ! grep -q '^korvane-sim: no result: the run ended after its 50 records$' "$work/err.txt"; then
  echo "a run without a result: status $status, said: $(cat "$work/err.txt")" >&2
  exit 1
fi
diff "$work/e.txt" "$work/f.txt"
# Asked for more frames than it has, it plays on with no key down, as before.
"$sim" --dir "$work/game" --mission 1 --seed 7 --play "$work/e.rec" --frames 60 >/dev/null
"$sim" --dir "$work/game" --mission 1 --seed 8 --frames 50 >"$work/g.txt"
if diff -q <(grep checksum "$work/e.txt") <(grep checksum "$work/g.txt") >/dev/null; then
  echo "different seeds gave the same world" >&2
  exit 1
fi
cat "$work/c.txt"
echo "replay: same summaries"
