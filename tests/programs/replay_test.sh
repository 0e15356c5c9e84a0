#!/usr/bin/env bash
# Record then replay: korvane-sim SIM and korvane-sim-fixture FIXTURE. The same seed and the
# recorded input give the same summary, from a mission and from the opening; another seed gives
# another world.
set -euo pipefail
sim=$1
fixture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The run played mission 1: it is still in it, or the fight there has already ended (the AI
# fights back, so the scripted player may lose early) and the game went on from there.
played_mission_1() {
  grep -q '^result [12] mission 1 frame' "$1" || { grep -q '^state 3$' "$1" && grep -q '^mission 1$' "$1"; }
}

"$fixture" "$work/game" --mission-input "$work/mission.rec" 500 --opening-input "$work/opening.rec" 500

"$sim" --dir "$work/game" --mission 1 --seed 7 --play "$work/mission.rec" --record "$work/a.rec" >"$work/a.txt"
cmp "$work/mission.rec" "$work/a.rec"
"$sim" --dir "$work/game" --mission 1 --seed 7 --play "$work/a.rec" >"$work/b.txt"
diff "$work/a.txt" "$work/b.txt"
grep -q '^frames 500$' "$work/a.txt"
played_mission_1 "$work/a.txt"

"$sim" --dir "$work/game" --seed 11 --play "$work/opening.rec" --record "$work/c.rec" >"$work/c.txt"
"$sim" --dir "$work/game" --seed 11 --play "$work/c.rec" >"$work/d.txt"
diff "$work/c.txt" "$work/d.txt"
played_mission_1 "$work/c.txt"

# Idle input, recorded, replays too; and a different seed moves the humans elsewhere.
"$sim" --dir "$work/game" --mission 1 --seed 7 --frames 50 --record "$work/e.rec" >"$work/e.txt"
"$sim" --dir "$work/game" --mission 1 --seed 7 --play "$work/e.rec" >"$work/f.txt"
diff "$work/e.txt" "$work/f.txt"
"$sim" --dir "$work/game" --mission 1 --seed 8 --frames 50 >"$work/g.txt"
if diff -q <(grep checksum "$work/e.txt") <(grep checksum "$work/g.txt") >/dev/null; then
  echo "different seeds gave the same world" >&2
  exit 1
fi
cat "$work/c.txt"
echo "replay: same summaries"
