#!/usr/bin/env bash
# pilot_lines.sh BIN_DIR CONTENT_DIR LINES_TSV: builds the default data pack from CONTENT_DIR,
# plays the pilot (korvane-sim --pilot, 9000 frames) on seeds 1..SEEDS of every row of LINES_TSV
# and fails for each row whose wins fall below (or rise above) its line.
#
# A row's line is wins of 20 seeds; the test plays a sample of SEEDS seeds, so a row fails only
# when its sample is one that a mission exactly at its line would give less than 5% of the time
# (binomial, one-sided): with 10 seeds, a line of 12 of 20 fails below 3 wins, 16 of 20 below 6,
# 19 of 20 below 8; with 20 seeds, 12 of 20 fails below 8 and an upper line of 17 of 20 fails at
# 20 wins. The thresholds are worked out from the table, and printed, so the table is all there
# is to change. The games run KORVANE_JOBS at a time (4 when it is not set).
set -uo pipefail
bin=$1
content=$2
lines=$3
jobs=${KORVANE_JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ASAN_OPTIONS=detect_leaks=0 "$bin/korvane-datagen" "$work/game" >/dev/null || { echo "korvane-datagen failed"; exit 1; }
ASAN_OPTIONS=detect_leaks=0 "$bin/korvane-mapc" build "$content" "$work/game" >/dev/null || { echo "korvane-mapc failed"; exit 1; }

# The least wins of n that a mission at rate p gives at least 5% of the time (for a lower line),
# and the most (for an upper line).
thresholds() {
  awk -v n="$1" -v lo="$2" -v hi="$3" 'BEGIN {
    p = lo / 20; pm = (1 - p) ^ n; cdf = 0; low = n
    for (k = 0; k <= n; ++k) { cdf += pm; if (cdf >= 0.05) { low = k; break }; pm *= (n - k) / (k + 1) * p / (1 - p) }
    high = n
    if (hi < 20) {
      p = hi / 20; tail = 0
      for (k = n; k >= 0; --k) {
        pk = 1; for (j = 0; j < k; ++j) pk *= (n - j) / (j + 1); pk *= p ^ k * (1 - p) ^ (n - k)
        tail += pk; if (tail >= 0.05) { high = k; break }
      }
    }
    print low, high }'
}

export BIN=$bin WORK=$work
grep -v '^#' "$lines" | while IFS=$'\t' read -r row min max seeds; do
  [ -n "$row" ] || continue
  for s in $(seq 1 "$seeds"); do echo "$row $s"; done
done | xargs -P "$jobs" -n 2 bash -c '"$BIN/korvane-sim" --dir "$WORK/game" --mission "$0" --seed "$1" --pilot --frames 9000 \
    2>/dev/null | sed -n "s/^result \([0-9]\).*/\1/p" >"$WORK/$0.$1"'

failed=0
while IFS=$'\t' read -r row min max seeds; do
  case "$row" in ''|\#*) continue ;; esac
  wins=$(cat "$work/$row".* 2>/dev/null | grep -c '^1$' || true)
  read -r low high <<<"$(thresholds "$seeds" "$min" "$max")"
  verdict=ok
  if [ "$wins" -lt "$low" ]; then verdict="BELOW its line"; failed=1; fi
  if [ "$wins" -gt "$high" ]; then verdict="ABOVE its line"; failed=1; fi
  range="at least $low"
  [ "$max" -lt 20 ] && range="$range, at most $high"
  echo "row $row: $wins of $seeds won (line: $min..$max of 20; this sample: $range): $verdict"
done <"$lines"
exit $failed
