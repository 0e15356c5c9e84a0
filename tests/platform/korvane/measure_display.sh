#!/usr/bin/env bash
# Figures of the display on this machine (not a test: it prints what it measured).
#
#   bash tests/platform/korvane/measure_display.sh [BUILD_DIR] [GAME_DIR] [SECONDS] [RUNS]
#
# BUILD_DIR defaults to build/release, GAME_DIR to build/game (made by scripts/play, with runs/),
# SECONDS to 10. For 1280 x 720 and 1920 x 1080, each with the software rasteriser's default
# thread count and with LP_NUM_THREADS=1, it starts korvane full screen on an Xvfb screen of that
# size with smooth motion, the wide picture and no frame cap, playing the recorded winning run of
# the busiest mission (korvane --play runs/mNN.rec), so every configuration draws the same fight;
# then with the default threads and a cap of 60 pictures a second, where the CPU it takes is the
# figure. Each configuration runs in both drawing orders (korvane.cfg's draw_order: classic, the
# list's own order, and sky last), one after the other, so the two meet the same load.
# Over SECONDS after a settling time it reads --present-stats and --frame-stats and the process's
# CPU time (every thread) and prints one row per run: pictures shown a second, their p99
# interval, game steps a second (33.3 when the game keeps its beat), how late the steps came
# against their 30 ms grid (p99 and the most) and how many the grid lost, and CPU per picture
# shown, and the share of the machine's time its host gave to other machines meanwhile (steal).
# Each configuration runs RUNS times (3 by default) and its median follows its rows: on a machine
# shared with others one run alone says little. Each row ends with the load average when it
# started: the figures are only as good as the cores the game gets.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build/release}
game=${2:-$root/build/game}
seconds=${3:-10}
runs_each=${4:-3}
settle=3
bin=$build/bin
for tool in Xvfb; do
  command -v $tool >/dev/null || { echo "measure: $tool is not installed" >&2; exit 1; }
done
[ -d "$game/data" ] || { echo "measure: no game folder at $game (bash scripts/play makes it)" >&2; exit 1; }
runs=$game/runs
[ -f "$runs/runs.tsv" ] || runs=$root/runs

row=$("$bin/korvane-measure" --dir "$game" --frames 1 --size 64x48 | sed -n 's/^busiest mission: row \([0-9]*\).*/\1/p')
name=$("$bin/korvane-measure" --dir "$game" --frames 1 --size 64x48 | sed -n 's/^busiest mission: //p')
nn=$(printf '%02d' "$row")
[ -f "$runs/m$nn.rec" ] || { echo "measure: no recorded run $runs/m$nn.rec of the busiest mission" >&2; exit 1; }
run_frames=$(awk -F'\t' -v m="$row" '$1 == m { print $3 }' "$runs/runs.tsv")
echo "busiest mission: $name; its recorded run: $runs/m$nn.rec ($run_frames steps)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
if [ -n "$run_frames" ] && [ $(((settle + seconds) * 1000 / 30)) -gt "$run_frames" ]; then
  echo "note: the run is shorter than ${settle} + ${seconds} s; the figures cover what it played" >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${xpid:-}" ] && kill $xpid 2>/dev/null || true' EXIT
# A folder of its own, so that korvane.cfg and config.dat are this script's: the data linked in.
mkdir -p "$work/game"
ln -s "$(cd "$game" && pwd)/data" "$work/game/data"
[ -f "$game/config.dat" ] && cp "$game/config.dat" "$work/game/config.dat"
ticks=$(getconf CLK_TCK)

# measure WIDTH HEIGHT LP_NUM_THREADS (empty: the default) LABEL ORDER (classic, sky last) CAP
measure() {
  local sw=$1 sh=$2 threads=$3 label=$4 order=$5 cap=$6
  printf 'motion = smooth\naspect = wide\nframe_cap = %s\nvsync = off\ndraw_order = %s\n' "$cap" "$order" \
    > "$work/game/korvane.cfg"
  local load
  load=$(cut -d' ' -f1 /proc/loadavg)
  rm -f "$work/display"
  Xvfb -displayfd 4 -noreset -nolisten tcp -screen 0 "${sw}x${sh}x24" 4>"$work/display" >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "measure: no X server could be started" >&2; exit 1; }
  rm -f "$work/steps.txt" "$work/pictures.txt"
  local env=(DISPLAY=":$(cat "$work/display")" SDL_AUDIODRIVER=dummy)
  [ -n "$threads" ] && env+=(LP_NUM_THREADS="$threads")
  env "${env[@]}" "$bin/korvane" --dir "$work/game" --fullscreen --play "$runs/m$nn.rec" --mission "$row" \
    --frame-stats "$work/steps.txt" --present-stats "$work/pictures.txt" >/dev/null 2>"$work/log" &
  local gpid=$!
  sleep "$settle"
  local cpu0 cpu1 host0 host1
  cpu0=$(awk '{print $14 + $15}' /proc/$gpid/stat 2>/dev/null || echo 0)
  host0=$(head -1 /proc/stat)
  sleep "$seconds"
  cpu1=$(awk '{print $14 + $15}' /proc/$gpid/stat 2>/dev/null || echo "$cpu0")
  host1=$(head -1 /proc/stat)
  # Asked to end, the game ends as after Escape, and its files are complete.
  kill -TERM $gpid 2>/dev/null || true
  for _ in $(seq 100); do kill -0 $gpid 2>/dev/null || break; sleep 0.1; done
  kill -KILL $gpid 2>/dev/null || true
  wait $gpid 2>/dev/null || true
  kill $xpid 2>/dev/null || true
  wait $xpid 2>/dev/null || true
  xpid=""
  if [ ! -s "$work/pictures.txt" ]; then
    printf '%-10s %-17s %-9s  no pictures: %s\n' "${sw}x${sh}" "$label" "$order" "$(head -c 200 "$work/log")"
    return
  fi
  # The lines of the SECONDS the CPU was read over: the intervals between their starts (us).
  local from=$(((settle) * 1000000)) to=$(((settle + seconds) * 1000000))
  local first
  first=$(head -1 "$work/pictures.txt" | awk '{print $2}')
  from=$((first + from)); to=$((first + to))
  awk -v a="$from" -v b="$to" '$2 >= a && $2 < b { if (n++) print $2 - prev; prev = $2 }' "$work/pictures.txt" | sort -n > "$work/pi"
  awk -v a="$from" -v b="$to" '$2 >= a && $2 < b { if (n++) print $2 - prev; prev = $2 }' "$work/steps.txt" | sort -n > "$work/si"
  local pictures steps late p99 span
  pictures=$(awk -v a="$from" -v b="$to" '$2 >= a && $2 < b' "$work/pictures.txt" | wc -l)
  steps=$(awk -v a="$from" -v b="$to" '$2 >= a && $2 < b' "$work/steps.txt" | wc -l)
  # Each step against the 30 ms grid through the earliest of them in the span; a grid that
  # started again after a stall shows as steps lost.
  awk -v a="$from" -v b="$to" '$2 >= a && $2 < b { o[n] = $2 - 30000 * n; if (!n || o[n] < m) m = o[n]; n++ }
    END { for (i = 0; i < n; i++) print o[i] - m }' "$work/steps.txt" | sort -n > "$work/late"
  local late_p99 late_max lost
  late_p99=$(awk '{ d[NR] = $1 } END { i = int(NR * 0.99); if (i < 1) i = 1; printf "%.2f", d[i] / 1000 }' "$work/late")
  late_max=$(awk '{ m = $1 } END { printf "%.2f", m / 1000 }' "$work/late")
  lost=$(awk -v a="$from" -v b="$to" '$2 >= a && $2 < b { if (!n++) f = $2; l = $2 } END { e = int((l - f) / 30000 + 0.5) + 1; print (e > n ? e - n : 0) }' "$work/steps.txt")
  p99=$(awk '{ d[NR] = $1 } END { i = int(NR * 0.99); if (i < 1) i = 1; printf "%.2f", d[i] / 1000 }' "$work/pi")
  # The span the lines really cover (a run that ended early covers less).
  span=$(awk -v a="$from" -v b="$to" '$2 >= a && $2 < b { if (!n++) f = $2; l = $2 } END { printf "%.3f", (l - f) / 1e6 }' "$work/pictures.txt")
  # The share of the machine's time its host gave to others (steal): on a shared virtual machine
  # the figures swing with it.
  local steal
  steal=$(printf '%s\n%s\n' "$host0" "$host1" | awk '
    { t = 0; for (i = 2; i <= NF; i++) t += $i; total[NR] = t; st[NR] = $9 }
    END { d = total[2] - total[1]; printf "%.0f", (d > 0 ? (st[2] - st[1]) * 100 / d : 0) }')
  awk -v p="$pictures" -v s="$steps" -v sec="$span" -v lp="$late_p99" -v lm="$late_max" -v lost="$lost" -v p99="$p99" \
      -v c0="$cpu0" -v c1="$cpu1" -v t="$ticks" -v csec="$seconds" -v size="${sw}x${sh}" -v label="$label" -v steal="$steal" \
      -v order="$order" -v load="$load" -v values="$work/values-${order// /-}" '
    BEGIN {
      if (sec <= 0) sec = 1
      pps = (p - 1) / sec; cpu = (c1 - c0) * 100 / t / csec
      printf "%-10s %-17s %-9s %9.1f %8s %8.1f %9s %8s %5d %11.2f %6.0f %6s %6s\n", size, label, order, pps, p99,
             (s - 1) / sec, lp, lm, lost, (c1 - c0) * 1000 / t / (p > 0 ? p : 1), cpu, steal "%", load
      # pictures a second and CPU percent, for the medians
      printf "%.1f %.0f\n", pps, cpu >> values
    }'
}

printf '%-10s %-17s %-9s %9s %8s %8s %9s %8s %5s %11s %6s %6s %6s\n' size threads order pictures/s "p99 ms" steps/s \
  "late p99" "late max" lost "CPU ms/pic" "CPU %" steal load
# median ORDER FIELD NAME SIZE LABEL: the median of a figure (1 pictures a second, 2 CPU percent)
# of the configuration's runs in that order.
median() {
  local file="$work/values-${1// /-}"
  [ -s "$file" ] || return 0
  awk -v f="$2" '{ print $f }' "$file" | sort -n | awk -v order="$1" -v name="$3" -v size="$4" -v label="$5" '
    { v[NR] = $1 } END {
      n = NR
      printf "%-10s %-17s %-9s %s %.1f   median of %d runs (%.1f to %.1f)\n", size, label, order, name,
             n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2, n, v[1], v[n]
    }'
}
for size in 1280x720 1920x1080; do
  for threads in "" 1 cap; do
    label="default"
    cap=unlimited
    [ "$threads" = 1 ] && label="LP_NUM_THREADS=1"
    [ "$threads" = cap ] && { label="default, cap 60"; cap=60; threads=""; }
    rm -f "$work"/values-*
    for _ in $(seq "$runs_each"); do
      for order in classic "sky last"; do measure "${size%x*}" "${size#*x}" "$threads" "$label" "$order" "$cap"; done
    done
    for order in classic "sky last"; do
      if [ "$cap" = 60 ]; then
        median "$order" 2 "CPU %" "$size" "$label"
      else
        median "$order" 1 "pictures/s" "$size" "$label"
      fi
    done
  done
done
