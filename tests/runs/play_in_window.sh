#!/usr/bin/env bash
# play_in_window.sh BIN_DIR CONTENT_DIR RUNS_DIR: korvane --play shows recorded runs in the real
# window (an Xvfb server of its own): two short runs play to the win and the frame their row of
# runs.tsv names, and Escape stops a long one at once; in the menu, P plays a row's run, or says
# why it cannot (a FIFO, /dev/zero) and the game runs on. Skips (77) without Xvfb or xdotool.
# Nothing here waits a fixed time for the game: it waits for the window, and counts the game's
# steps in its --frame-stats file, so a busy machine only makes it slower; the waits in seconds
# are only last guards. Each inner script says in a file which step it is on, and a failure says
# that step, even when only a last guard's timeout ended it.
set -uo pipefail
bin=$1
content=$2
runs=$3
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool: skipped"; exit 77; }
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
# An X server of our own on a display number it picks itself (-displayfd), so that servers of
# tests running at the same time never take the same one.
Xvfb -displayfd 9 -noreset -nolisten tcp -screen 0 1024x768x24 9>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for i in $(seq 1 1200); do [ -s "$work/display" ] && break; kill -0 $xvfb 2>/dev/null || break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start (it gave no display number)"; exit 1; }
export DISPLAY=:$(cat "$work/display")
# What the inner scripts share: the game's window, and waiting for its steps.
cat >"$work/wait.sh" <<'INNER'
# A game this script started ends with it, even when a last guard's timeout ends the script, so
# that its window is not left for the next part to find.
trap 'kill ${pid:-} 2>/dev/null' EXIT
trap 'exit 1' TERM
# step WHAT: says which step the script is on, in STEP_FILE, for the failure's message.
step() { echo "$*" >"$STEP_FILE"; }
# find_window: the game's window id once it is shown (mapped: the focus and the pointer can be
# given to it), or nothing when the game ends first. Asked again and again rather than once with
# --sync: a window that goes away while xdotool looks at it (the game's start makes and drops
# some) ends xdotool with BadWindow, and a single search then found nothing.
find_window() {
  local w
  for i in $(seq 1 1200); do
    w=$(timeout 60 xdotool search --onlyvisible --name '^Korvane$' 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 $pid 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# give_focus WINDOW: the keyboard's focus to the game's window (the game takes it itself when its
# window is shown; this makes sure), waiting until the X server says the window has it.
give_focus() { timeout 60 xdotool windowfocus --sync "$1" 2>/dev/null; }
# steps FILE: how many steps the game has written to its --frame-stats FILE.
steps() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
# wait_steps FILE N: until the game has run N more steps than it has written now, or it ends. It
# writes them 32 at a time, so once it has written any more it has taken what was sent before.
wait_steps() {
  local want=$(( $(steps "$1") + $2 ))
  for i in $(seq 1 1200); do [ "$(steps "$1")" -ge "$want" ] && return 0; kill -0 $pid 2>/dev/null || return 1; sleep 0.1; done
  return 1
}
# gone_or_steps FILE N: until the game has ended (0) or run N more steps without ending (1).
gone_or_steps() {
  local want=$(( $(steps "$1") + $2 ))
  for i in $(seq 1 1200); do
    kill -0 $pid 2>/dev/null || return 0
    [ "$(steps "$1")" -ge "$want" ] && { kill -0 $pid 2>/dev/null || return 0; return 1; }
    sleep 0.1
  done
  kill -0 $pid 2>/dev/null || return 0
  return 1
}
# escape_until_gone FILE: Escape, as a player presses it, until the game has ended (at most 15
# times); the next press only after the game has run 64 steps since this one without ending.
escape_until_gone() {
  for i in $(seq 1 15); do
    step "Escape, press $i"
    xdotool keydown Escape; sleep 0.12; xdotool keyup Escape
    gone_or_steps "$1" 64 && return 0
  done
  return 1
}
INNER
ASAN_OPTIONS=detect_leaks=0 "$bin/korvane-datagen" "$work/game" >/dev/null || { echo "korvane-datagen failed"; exit 1; }
ASAN_OPTIONS=detect_leaks=0 "$bin/korvane-mapc" build "$content" "$work/game" >/dev/null || { echo "korvane-mapc failed"; exit 1; }
export SDL_AUDIODRIVER=dummy
failed=0
for m in 5 22; do
  nn=$(printf '%02d' "$m")
  want=$(awk -F'\t' -v m="$m" '$1 == m { printf "played mission %s seed %s: result 1 frame %s", $1, $2, $3 }' "$runs/runs.tsv")
  got=$(timeout 120 "$bin/korvane" --dir "$work/game" --window --play "$runs/m$nn.rec" 2>"$work/err" \
        | grep '^played')
  status=$?
  if [ "$got" != "$want" ]; then
    echo "mission $m in the window: '$got' (status $status), wanted '$want'"
    sed -n 1,20p "$work/err"
    failed=1
  fi
done
# A run whose records end before the mission has a result ends with them, as korvane-sim's
# replay of it does: status 4 and a line that says so.
ASAN_OPTIONS=detect_leaks=0 "$bin/korvane-sim" --dir "$work/game" --mission 5 --seed 3 --frames 90 \
  --record "$work/short.rec" >/dev/null 2>&1
status=0
timeout 120 "$bin/korvane" --dir "$work/game" --window --play "$work/short.rec" >"$work/short.out" 2>"$work/err" \
  || status=$?
got=$(grep '^played' "$work/short.out")
if [ "$status" != 4 ] || [ "$got" != "played mission 5 seed 3: no result, the run ended after its 90 records" ]; then
  echo "a run without a result in the window: '$got' (status $status)"
  sed -n 1,20p "$work/err"
  failed=1
fi
# Escape stops a long run: the game ends, without a result.
cat >"$work/escape.sh" <<'INNER'
source "$(dirname "$0")/wait.sh"
STEP_FILE=$4.step
step "starting the game"
"$1" --dir "$2" --window --play "$3" --frame-stats "$4.steps" >"$4" 2>/dev/null &
pid=$!
step "waiting for the game's window"
window=$(find_window)
[ -n "$window" ] || { kill $pid; echo "no game window"; exit 1; }
step "giving the window the focus"
give_focus "$window"
step "waiting for 64 steps of the run"
wait_steps "$4.steps" 64 || { kill $pid 2>/dev/null; echo "the run did not play"; exit 1; }
if ! escape_until_gone "$4.steps"; then kill $pid; echo "still running after Escape"; exit 1; fi
step "waiting for the game's exit"
wait $pid
INNER
long=$(awk -F'\t' 'NR > 1 && $3 > m { m = $3; r = $1 } END { printf "%02d", r }' "$runs/runs.tsv")
if ! timeout 200 bash "$work/escape.sh" "$bin/korvane" "$work/game" "$runs/m$long.rec" "$work/out"; then
  echo "Escape did not stop the run of mission $long (at the step: $(cat "$work/out.step" 2>/dev/null))"
  failed=1
elif grep -q '^played' "$work/out"; then
  echo "the run of mission $long reached a result before Escape: $(cat "$work/out")"
  failed=1
fi
# From the menu: P over mission 1's row plays GAME_DIR/runs/m01.rec (P again while it plays does
# not pause it), and the game goes back to the menu after it (Escape there ends the game).
mkdir -p "$work/game/runs"
cp "$runs/m01.rec" "$runs/runs.tsv" "$work/game/runs/"
cat >"$work/menu.sh" <<'INNER'
source "$(dirname "$0")/wait.sh"
STEP_FILE=$3.step
step "starting the game"
"$1" --dir "$2" --window --frame-stats "$3.steps" >"$3" 2>/dev/null &
pid=$!
step "waiting for the game's window"
window=$(find_window)
[ -n "$window" ] || { kill $pid; echo "no game window"; exit 1; }
step "giving the window the focus"
give_focus "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
at() { xdotool mousemove --window "$window" $(( $1 * WIDTH / 640 )) $(( $2 * HEIGHT / 480 )); }
hold() { xdotool "$1" "$2"; sleep 0.12; xdotool "${1/down/up}" "$2"; }
step "waiting for 32 steps of the opening"
wait_steps "$3.steps" 32 || { echo "the game did not start"; exit 1; }
step "a click past the opening"
at 320 240; hold mousedown 1       # past the opening
step "waiting for 96 steps after the click: the fade into the menu"
wait_steps "$3.steps" 96 || { echo "the game ended in the opening"; exit 1; }
step "the pointer to mission 1's row"
at 300 215                          # mission 1's row
wait_steps "$3.steps" 32 || { echo "the game ended in the menu, before P"; exit 1; }
step "P over mission 1's row"
hold keydown p
step "waiting for 64 steps after P"
wait_steps "$3.steps" 64 || { echo "the run did not play"; exit 1; }
step "P again while the run plays"
hold keydown p                      # the pause key: a run plays on, never paused
step "waiting for the run's 'played' line"
for i in $(seq 1 600); do grep -q '^played' "$3" && break; kill -0 $pid 2>/dev/null || break; sleep 0.5; done
grep -q '^played' "$3" || { kill $pid 2>/dev/null; echo "no 'played' line from the run"; exit 1; }
step "waiting for 224 steps after 'played': the mission's end, then the menu"
# (Slower than the last guard's wait: Escape until gone below still ends it from the mission.)
wait_steps "$3.steps" 224 || kill -0 $pid 2>/dev/null || { echo "the game ended before it was back in the menu"; exit 1; }
if ! escape_until_gone "$3.steps"; then kill $pid; echo "still running after Escape in the menu"; exit 1; fi
step "waiting for the game's exit"
wait $pid
INNER
want=$(awk -F'\t' '$1 == 1 { printf "played mission 1 seed %s: result 1 frame %s", $2, $3 }' "$runs/runs.tsv")
if ! timeout 400 bash "$work/menu.sh" "$bin/korvane" "$work/game" "$work/menu.out"; then
  echo "the menu's P did not play mission 1's run through to the menu (at the step:" \
       "$(cat "$work/menu.out.step" 2>/dev/null)): $(cat "$work/menu.out")"
  failed=1
elif [ "$(grep '^played' "$work/menu.out")" != "$want" ]; then
  echo "the menu's P: '$(grep '^played' "$work/menu.out")', wanted '$want'"
  failed=1
fi
# P over a row whose run is a FIFO or a link to /dev/zero: the game says why it plays nothing and
# runs on in the menu (a FIFO read the plain way froze it, /dev/zero grew it by a GB a second).
cat >"$work/refused.sh" <<'INNER'
source "$(dirname "$0")/wait.sh"
STEP_FILE=$3.step
step "starting the game"
"$1" --dir "$2" --window --frame-stats "$3.steps" >"$3" 2>"$3.err" &
pid=$!
step "waiting for the game's window"
window=$(find_window)
[ -n "$window" ] || { kill $pid; echo "no game window"; exit 1; }
step "giving the window the focus"
give_focus "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
at() { xdotool mousemove --window "$window" $(( $1 * WIDTH / 640 )) $(( $2 * HEIGHT / 480 )); }
hold() { xdotool "$1" "$2"; sleep 0.12; xdotool "${1/down/up}" "$2"; }
step "waiting for 32 steps of the opening"
wait_steps "$3.steps" 32 || { echo "the game did not start"; exit 1; }
step "a click past the opening"
at 320 240; hold mousedown 1
step "waiting for 96 steps after the click: the fade into the menu"
wait_steps "$3.steps" 96 || { echo "the game ended in the opening"; exit 1; }
step "the pointer to mission 1's row"
at 300 215
wait_steps "$3.steps" 32 || { echo "the game ended in the menu, before P"; exit 1; }
step "P over mission 1's row"
hold keydown p
step "waiting for 96 steps after P"
wait_steps "$3.steps" 96 || { kill -9 $pid; echo "the game stopped stepping after P"; exit 1; }
if ! escape_until_gone "$3.steps"; then kill -9 $pid; echo "still running after Escape in the menu"; exit 1; fi
step "waiting for the game's exit"
wait $pid
INNER
for kind in fifo zero; do
  rm -f "$work/game/runs/m01.rec"
  if [ $kind = fifo ]; then mkfifo "$work/game/runs/m01.rec"; else ln -s /dev/zero "$work/game/runs/m01.rec"; fi
  if ! timeout 200 bash "$work/refused.sh" "$bin/korvane" "$work/game" "$work/refused.out"; then
    echo "the menu's P on a run that is a $kind (at the step: $(cat "$work/refused.out.step" 2>/dev/null)):" \
         "$(cat "$work/refused.out")"
    failed=1
  elif ! grep -q -F "cannot read $work/game/runs/m01.rec: not a regular file" "$work/refused.out.err"; then
    echo "the menu's P on a run that is a $kind: not said ($(cat "$work/refused.out.err"))"
    failed=1
  fi
done
exit $failed
