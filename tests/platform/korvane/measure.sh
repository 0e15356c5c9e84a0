#!/usr/bin/env bash
# Figures of the real game on this machine (not a test: it prints what it measured).
#
#   bash tests/platform/korvane/measure.sh [BUILD_DIR] [GAME_DIR]
#
# BUILD_DIR defaults to build/release, GAME_DIR to build/game (made by scripts/play). It runs:
#  1. korvane-measure: a busy mission's frame costs at 640 x 480 and 1920 x 1440 drawn off screen
#     (game step, drawing up to glFinish), and the CPU time the frame pace uses while it waits;
#  2. korvane itself under Xvfb, played into that mission with xdotool, in a 640 x 480 window and
#     full screen on a 1920 x 1440 screen: the frame interval over 300 frames (from --frame-stats),
#     work and wait per frame, the start-up to the first frame, and the resident memory.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build/release}
game=${2:-$root/build/game}
bin=$build/bin
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "measure: $tool is not installed" >&2; exit 1; }
done
[ -f "$game/config.dat" ] || { echo "measure: no game folder at $game (bash scripts/play makes it)" >&2; exit 1; }

echo "== off screen: korvane-measure --dir $game --frames 300"
out=$("$bin/korvane-measure" --dir "$game" --frames 300)
echo "$out"
row=$(echo "$out" | sed -n 's/^busiest mission: row \([0-9]*\).*/\1/p')

work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${xpid:-}" ] && kill $xpid 2>/dev/null || true' EXIT

# Runs korvane on a fresh X screen of $1 x $2 with the extra arguments, plays into mission $row
# and prints the figures of the 300 frames after its fade-in.
play() {
  local sw=$1 sh=$2
  shift 2
  Xvfb -displayfd 4 -noreset -nolisten tcp -screen 0 "${sw}x${sh}x24" 4>"$work/display" >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  local stats="$work/frames.txt"
  rm -f "$stats"
  timeout -s KILL 90 "$bin/korvane" --dir "$game" --frame-stats "$stats" "$@" 2>/dev/null &
  local gpid=$!
  local win=""
  for _ in $(seq 100); do win=$(xdotool search --name '^Korvane$' 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.1; done
  eval "$(xdotool getwindowgeometry --shell "$win")"
  local s=$((WIDTH * 1000 / 640)) ox=0 oy=0
  if [ $((WIDTH * 3)) -gt $((HEIGHT * 4)) ]; then s=$((HEIGHT * 1000 / 480)); ox=$(((WIDTH - 640 * s / 1000) / 2)); fi
  if [ $((WIDTH * 3)) -lt $((HEIGHT * 4)) ]; then oy=$(((HEIGHT - 480 * s / 1000) / 2)); fi
  at() { xdotool mousemove $((X + ox + $1 * s / 1000)) $((Y + oy + $2 * s / 1000)); }
  click() { xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.3; }
  sleep 2
  at 320 240; click            # the opening: a click to the menu
  sleep 2.5                    # the menu fades in
  local shown=$row
  while [ "$shown" -gt 7 ]; do at 300 420; click; shown=$((shown - 1)); done
  at 300 $((182 + 30 * shown)); sleep 0.3; click   # the mission's row
  sleep 0.5; click             # the briefing: a click to begin
  sleep 3                      # the mission fades in
  local first
  first=$(wc -l < "$stats")
  sleep 10.5
  if [ -n "${KORVANE_MEASURE_SHOTS:-}" ]; then import -window root "$KORVANE_MEASURE_SHOTS-${sw}x${sh}.png"; fi
  # korvane runs under timeout: its own process is timeout's child.
  local kpid rss hwm
  kpid=$(pgrep -P $gpid | head -1)
  rss=$(awk '/^VmRSS/ {print $2}' /proc/$kpid/status)
  hwm=$(awk '/^VmHWM/ {print $2}' /proc/$kpid/status)
  kill -9 $gpid 2>/dev/null || true
  wait $gpid 2>/dev/null || true
  kill $xpid 2>/dev/null || true
  wait $xpid 2>/dev/null || true
  xpid=""
  echo "  window ${WIDTH}x${HEIGHT}; resident memory $((rss / 1024)) MB (peak $((hwm / 1024)) MB)"
  echo "  start-up to the first frame: $(awk 'NR == 1 {printf "%.1f ms", $2 / 1000}' "$stats")"
  # The 300 frames after the fade-in: intervals between frame starts, and work and wait.
  awk -v first="$first" 'NR > first && n < 301 { if (n) print $2 - prev, $3, $4; prev = $2; n++ }' "$stats" \
    > "$work/frames"
  sort -n "$work/frames" | awk '
    { d[NR] = $1; sum += $1 }
    END { n = NR; printf "  %d frame intervals in the mission: mean %.2f ms, median %.2f, p99 %.2f, max %.2f\n",
          n, sum / n / 1000, d[int(n / 2)] / 1000, d[int(n * 0.99)] / 1000, d[n] / 1000 }'
  awk '{ work += $2; wait += $3 } END { printf "  per frame: work (step, drawing, presenting) mean %.2f ms, wait mean %.2f ms\n", work / NR / 1000, wait / NR / 1000 }' "$work/frames"
}

echo "== korvane in a 640 x 480 window (screen 1280 x 1024), mission row $row"
play 1280 1024 --window
echo "== korvane full screen on a 1920 x 1440 screen, mission row $row"
play 1920 1440 --fullscreen
