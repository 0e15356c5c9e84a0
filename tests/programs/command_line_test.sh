#!/usr/bin/env bash
# The command lines of korvane-sim and korvane-solve (both read through getopt_long): a value
# given as --name=VALUE or as the next word counts the same, and a missing value, an unknown
# option, a stray word or a value out of range is refused with status 2 and a message that
# names it.
set -euo pipefail
sim=$1
solve=$2
fixture=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$fixture" "$work/game" >/dev/null

"$sim" --dir "$work/game" --mission 1 --seed 7 --frames 40 >"$work/a.txt" 2>/dev/null
"$sim" --dir="$work/game" --mission=1 --seed=7 --frames=40 >"$work/b.txt" 2>/dev/null
diff "$work/a.txt" "$work/b.txt"
grep -q '^frames 40$' "$work/a.txt"

# program, expected words on stderr, arguments...
refused() {
  local program=$1 words=$2
  shift 2
  local status=0
  "$program" "$@" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  if [ "$status" != 2 ]; then
    echo "$(basename "$program") $*: status $status, not 2" >&2
    exit 1
  fi
  if ! head -n 1 "$work/err.txt" | grep -qF -- "$words"; then
    echo "$(basename "$program") $*: said \"$(head -n 1 "$work/err.txt")\", not \"$words\"" >&2
    exit 1
  fi
  [ ! -s "$work/out.txt" ] || { echo "$(basename "$program") $*: wrote to stdout" >&2; exit 1; }
}
refused "$sim" "korvane-sim: --frames needs a value" --dir "$work/game" --frames
refused "$sim" "korvane-sim: unknown option --fast" --dir "$work/game" --fast
refused "$sim" "korvane-sim: unknown option extra" --dir "$work/game" extra
refused "$sim" "korvane-sim: bad option --mission 39" --mission 39
refused "$sim" "korvane-sim: bad option --seed x" --seed=x
refused "$solve" "korvane-solve: --out needs a value" --dir "$work/game" --mission 1 --out
refused "$solve" "korvane-solve: bad option --mission 0" --dir "$work/game" --mission 0
refused "$solve" "korvane-solve: --dir and --mission are needed" --mission 1

# --help is the usage on stdout, whatever follows it.
"$sim" --help --fast >"$work/help.txt"
head -n 1 "$work/help.txt" | grep -q '^usage: korvane-sim'
"$solve" -h >"$work/help.txt"
head -n 1 "$work/help.txt" | grep -q '^usage: korvane-solve'
"$solve" --name 1 | grep -q .
echo "command lines: as told"
