#!/usr/bin/env bash
# The same seed and input give the same game on every build: the optimised build and the
# sanitizer build (no optimisation) must print the same korvane-sim summaries, world checksum
# included, for fights that run a few thousand frames.
set -euo pipefail
release=$1   # build/release/bin
asan=$2      # build/asan/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The busy fixture game: a fight in mission 1, the five demos and the opening.
"$release/korvane-sim-fixture" "$work/game" >/dev/null
status=0
for mission in 1 33 35 38; do
  for seed in 3 41; do
    args=(--dir "$work/game" --mission "$mission" --seed "$seed" --frames 3000 --autoplay)
    "$release/korvane-sim" "${args[@]}" >"$work/r.txt" 2>/dev/null
    "$asan/korvane-sim" "${args[@]}" >"$work/a.txt" 2>/dev/null
    if ! diff -u "$work/r.txt" "$work/a.txt"; then
      echo "mission $mission seed $seed: the two builds played different games" >&2
      status=1
    fi
  done
done
# The pilot's own arithmetic (its view, its hands) is the same on both builds too, so a mission
# played by the pilot is the same game on each.
for seed in 3 41; do
  args=(--dir "$work/game" --mission 1 --seed "$seed" --frames 3000 --pilot)
  "$release/korvane-sim" "${args[@]}" >"$work/r.txt" 2>/dev/null
  "$asan/korvane-sim" "${args[@]}" >"$work/a.txt" 2>/dev/null
  if ! diff -u "$work/r.txt" "$work/a.txt"; then
    echo "mission 1 seed $seed: the pilot played different games on the two builds" >&2
    status=1
  fi
done
# Without --mission the run starts at the opening and goes through the menu's demos.
"$release/korvane-sim" --dir "$work/game" --seed 9 --frames 4000 >"$work/r.txt" 2>/dev/null
"$asan/korvane-sim" --dir "$work/game" --seed 9 --frames 4000 >"$work/a.txt" 2>/dev/null
diff -u "$work/r.txt" "$work/a.txt" || status=1
[ $status -eq 0 ] && echo "same game on both builds: same summaries"
exit $status
