#!/usr/bin/env bash
# play_in_window.sh BIN_DIR CONTENT_DIR RUNS_DIR: korvane --play shows recorded runs in the real
# window (an Xvfb server of its own): two short runs play to the win and the frame their row of
# runs.tsv names, and Escape stops a long one at once. Skips (77) without Xvfb or xdotool.
set -uo pipefail
bin=$1
content=$2
runs=$3
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "no xvfb-run or xdotool: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ASAN_OPTIONS=detect_leaks=0 "$bin/korvane-datagen" "$work/game" >/dev/null || { echo "korvane-datagen failed"; exit 1; }
ASAN_OPTIONS=detect_leaks=0 "$bin/korvane-mapc" build "$content" "$work/game" >/dev/null || { echo "korvane-mapc failed"; exit 1; }
export SDL_AUDIODRIVER=dummy
failed=0
for m in 5 22; do
  nn=$(printf '%02d' "$m")
  want=$(awk -F'\t' -v m="$m" '$1 == m { printf "played mission %s seed %s: result 1 frame %s", $1, $2, $3 }' "$runs/runs.tsv")
  got=$(timeout 120 xvfb-run -a "$bin/korvane" --dir "$work/game" --window --play "$runs/m$nn.rec" 2>"$work/err" \
        | grep '^played')
  status=$?
  if [ "$got" != "$want" ]; then
    echo "mission $m in the window: '$got' (status $status), wanted '$want'"
    sed -n 1,20p "$work/err"
    failed=1
  fi
done
# Escape stops a long run: the game ends within seconds, without a result.
cat >"$work/escape.sh" <<'INNER'
"$1" --dir "$2" --window --play "$3" >"$4" 2>/dev/null &
pid=$!
sleep 4
window=$(xdotool search --name '^Korvane$' | head -1)
[ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
# Held as long as a player holds a key: the game reads its keys once a frame.
xdotool keydown Escape; sleep 0.12; xdotool keyup Escape
for i in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
if kill -0 $pid 2>/dev/null; then kill $pid; echo "still running 10 s after Escape"; exit 1; fi
wait $pid
INNER
long=$(awk -F'\t' 'NR > 1 && $3 > m { m = $3; r = $1 } END { printf "%02d", r }' "$runs/runs.tsv")
if ! timeout 120 xvfb-run -a bash "$work/escape.sh" "$bin/korvane" "$work/game" "$runs/m$long.rec" "$work/out"; then
  echo "Escape did not stop the run of mission $long"
  failed=1
elif grep -q '^played' "$work/out"; then
  echo "the run of mission $long reached a result before Escape: $(cat "$work/out")"
  failed=1
fi
# From the menu: P over mission 1's row plays GAME_DIR/runs/m01.rec, and the game goes back to
# the menu after it (Escape there ends the game).
mkdir -p "$work/game/runs"
cp "$runs/m01.rec" "$runs/runs.tsv" "$work/game/runs/"
cat >"$work/menu.sh" <<'INNER'
"$1" --dir "$2" --window >"$3" 2>/dev/null &
pid=$!
sleep 3
window=$(xdotool search --name '^Korvane$' | head -1)
[ -n "$window" ] || { kill $pid; echo "no game window"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null
eval "$(xdotool getwindowgeometry --shell "$window")"
at() { xdotool mousemove --window "$window" $(( $1 * WIDTH / 640 )) $(( $2 * HEIGHT / 480 )); }
hold() { xdotool "$1" "$2"; sleep 0.12; xdotool "${1/down/up}" "$2"; }
at 320 240; hold mousedown 1       # past the opening
sleep 3
at 300 215                          # mission 1's row
sleep 0.5
hold keydown p
for i in $(seq 1 150); do grep -q '^played' "$3" && break; sleep 0.5; done
sleep 6                             # the mission's end, then the menu
hold keydown Escape
for i in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
if kill -0 $pid 2>/dev/null; then kill $pid; echo "still running after Escape in the menu"; exit 1; fi
wait $pid
INNER
want=$(awk -F'\t' '$1 == 1 { printf "played mission 1 seed %s: result 1 frame %s", $2, $3 }' "$runs/runs.tsv")
if ! timeout 150 xvfb-run -a bash "$work/menu.sh" "$bin/korvane" "$work/game" "$work/menu.out"; then
  echo "the menu's P did not play mission 1's run through to the menu: $(cat "$work/menu.out")"
  failed=1
elif [ "$(grep '^played' "$work/menu.out")" != "$want" ]; then
  echo "the menu's P: '$(grep '^played' "$work/menu.out")', wanted '$want'"
  failed=1
fi
exit $failed
