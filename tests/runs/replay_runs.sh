#!/usr/bin/env bash
# replay_runs.sh BIN_DIR CONTENT_DIR RUNS_DIR LIMITS: builds the default data pack from CONTENT_DIR
# and replays every run of RUNS_DIR/runs.tsv (mission, seed, frames, ...) with korvane-sim. Each
# must end with "result 1" for its mission at the frame recorded. With LIMITS "person" each must
# also keep to what a careful person can do (korvane-solve --check, the pilot's limits); with
# "unheld" that is not asked, and the test says so. A run that no longer wins names its mission, the outcome now and the
# first frame at which the world differs from the recorded trace (RUNS_DIR/mNN.trace, the world
# checksum every 30 frames of the winning run).
set -uo pipefail
bin=$1
content=$2
runs=$3
limits=${4:-person}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The pack's tools are not what is tested here; fontconfig's caches need not be leak-checked.
ASAN_OPTIONS=detect_leaks=0 "$bin/korvane-datagen" "$work/game" >/dev/null || { echo "korvane-datagen failed"; exit 1; }
ASAN_OPTIONS=detect_leaks=0 "$bin/korvane-mapc" build "$content" "$work/game" >/dev/null || { echo "korvane-mapc failed"; exit 1; }

table="$runs/runs.tsv"
[ -f "$table" ] || { echo "no $table"; exit 1; }
failed=0
count=0
seen=" "
while IFS=$'\t' read -r mission seed frames rest; do
  case "$mission" in ''|\#*|mission) continue ;; esac
  count=$((count + 1))
  seen="$seen$mission "
  nn=$(printf '%02d' "$mission")
  rec="$runs/m$nn.rec"
  if [ ! -f "$rec" ]; then
    echo "mission $mission: $rec is missing"
    failed=1
    continue
  fi
  if [ "$limits" = person ] &&
    ! check=$("$bin/korvane-solve" --check "$rec" --dir "$work/game" --mission "$mission" --seed "$seed" 2>&1); then
    echo "mission $mission: not a run a person could play: $check"
    failed=1
  fi
  out=$("$bin/korvane-sim" --dir "$work/game" --mission "$mission" --seed "$seed" --play "$rec" 2>/dev/null)
  result=$(printf '%s\n' "$out" | sed -n 's/^result //p')
  if [ "$result" = "1 mission $mission frame $frames" ]; then
    continue
  fi
  failed=1
  if [ "${result%% *}" = "1" ]; then
    echo "mission $mission: still won, but at another frame: result $result (recorded: frame $frames)"
  else
    echo "mission $mission: no longer won: result $result (recorded: result 1 at frame $frames)"
  fi
  # Where the world first parts from the recording.
  if [ -f "$runs/m$nn.trace" ]; then
    "$bin/korvane-sim" --dir "$work/game" --mission "$mission" --seed "$seed" --play "$rec" --trace 30 2>/dev/null \
      | grep '^trace ' >"$work/now.trace"
    first=$(diff <(cut -d' ' -f2,3 "$runs/m$nn.trace") <(cut -d' ' -f2,3 "$work/now.trace") \
      | sed -n 's/^[<>] \([0-9]*\) .*/\1/p' | sort -n | head -1)
    if [ -n "$first" ]; then
      echo "  the world first differs from the recording at traced frame $first (the same at frame $((first - 30 < 0 ? 0 : first - 30)))"
    else
      echo "  the world matches the recording at every traced frame"
    fi
  fi
done <"$table"
for m in $(seq 1 32); do
  case "$seen" in *" $m "*) ;; *) echo "mission $m has no recorded run"; failed=1 ;; esac
done
echo "replayed $count runs"
[ "$limits" = person ] || echo "the runs were not held to a person's limits (LIMITS $limits)"
exit $failed
