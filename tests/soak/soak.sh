#!/usr/bin/env bash
# soak.sh SIM FIXTURE FRAMES [JOBS]: writes the stand-in game directory with FIXTURE (or, when
# FIXTURE is a folder, uses that game directory as it is: the default data pack), then runs
# korvane-sim SIM for FRAMES frames on every mission of the table (0..38, the player's human
# steered by the AI, the mission set up again whenever it ends) and once from the opening, each
# checking the world after every frame. Up to JOBS runs at a time (default 1). Prints one line a
# run and fails if any run fails its check or stops early.
set -euo pipefail
sim=$1
fixture=$2
frames=$3
jobs=${4:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -d "$fixture" ]; then
  ln -s "$(cd "$fixture" && pwd)" "$work/game"
else
  "$fixture" "$work/game"
fi

run_one() {
  local name=$1
  shift
  local status=0
  "$sim" --dir "$work/game" --frames "$frames" --check "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  echo "$status" >"$work/$name.status"
}
export -f run_one
export sim work frames

{
  for m in $(seq 0 38); do echo "mission$m --mission $m --seed $((m + 1)) --autoplay --restart"; done
  echo "opening --seed 40"
} | xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _

failed=0
total_frames=0
total_won=0
total_lost=0
for name in $(seq -f 'mission%g' 0 38) opening; do
  status=$(cat "$work/$name.status")
  ran=$(sed -n 's/^frames //p' "$work/$name.out")
  timing=$(sed -n 's/^korvane-sim: \([0-9]* frames in .*\)/\1/p' "$work/$name.err")
  restarts=$(sed -n 's/^restarts \(.*\)/, restarts \1/p' "$work/$name.out")
  echo "$name: status $status$restarts; ${timing:-no timing}"
  if [ "$status" != 0 ] || [ "${ran:-0}" != "$frames" ]; then
    failed=1
    sed 's/^/    /' "$work/$name.err"
  fi
  total_frames=$((total_frames + ${ran:-0}))
  won=$(sed -n 's/^restarts [0-9]* won \([0-9]*\) lost [0-9]*$/\1/p' "$work/$name.out")
  lost=$(sed -n 's/^restarts [0-9]* won [0-9]* lost \([0-9]*\)$/\1/p' "$work/$name.out")
  total_won=$((total_won + ${won:-0}))
  total_lost=$((total_lost + ${lost:-0}))
done
echo "soak: $total_frames frames checked in 40 runs; missions won $total_won times, lost $total_lost times"
if [ "$failed" != 0 ]; then
  echo "soak: FAILED" >&2
  exit 1
fi
echo "soak: every frame sound"
