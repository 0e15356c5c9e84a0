#!/usr/bin/env bash
# Which folders' headers each part of the sources may include, so that the arrows of the layers
# only point down. Inside game/ the folders are layers too, bottom up:
#   math, map, sound, world, human, ai, mission, render, shell
# A folder may include the function headers of its own layer and the layers below it. Data
# headers may be included from anywhere in game/: the Game record (game/shell/game.h), the
# Platform seam (game/shell/platform.h), a subsystem's record (*_state.h) and constant tables
# (*_tables.h). Outside game/:
#   common/    only common/
#   platform/  common/, game/, platform/
#   tools/     common/, game/, platform/, tools/
#   programs/  common/, game/, platform/, tools/, programs/
# Nothing of these includes tests/, bench/ or fuzz/.
#   include_rules.sh SOURCE_DIR   prints each include that breaks a rule as
#   "FILE:LINE: includes HEADER (...)" and fails when there is one.
set -u
root=$1
layers="math map sound world human ai mission render shell"

status=0
cd "$root" || exit 2
files=$(find common game platform programs tools -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
[ -z "$files" ] && { echo "no sources under $root"; exit 2; }
# One line per quoted include: file, line number, header.
report=$(
  awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]+"/) {
      h = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", h); sub(/"$/, "", h)
      print FILENAME "\t" FNR "\t" h
    }' $files | awk -F'\t' -v layers="$layers" '
    BEGIN { n = split(layers, l, " "); for (i = 1; i <= n; ++i) rank[l[i]] = i }
    function data_header(h) {
      return h == "game/shell/game.h" || h == "game/shell/platform.h" || h ~ /_state\.h$/ || h ~ /_tables\.h$/
    }
    {
      file = $1; line = $2; h = $3
      split(file, fp, "/"); split(h, hp, "/")
      top = fp[1]; htop = hp[1]
      if (htop !~ /^(common|game|platform|programs|tools|tests|bench|fuzz)$/) next  # not a path of ours
      why = ""
      if (top == "common") {
        if (htop != "common") why = "common/ includes only common/"
      } else if (top == "game") {
        if (htop == "game") {
          if (!(fp[2] in rank)) why = "game/" fp[2] "/ is not a layer of game/"
          else if (!(hp[2] in rank)) why = "game/" hp[2] "/ is not a layer of game/"
          else if (rank[hp[2]] > rank[fp[2]] && !data_header(h))
            why = fp[2] " is below " hp[2] ": only its data headers (game.h, platform.h, *_state.h, *_tables.h)"
        } else if (htop != "common") why = "game/ includes only game/ and common/"
      } else if (top == "platform") {
        if (htop !~ /^(common|game|platform)$/) why = "platform/ includes only common/, game/ and platform/"
      } else if (top == "tools") {
        if (htop !~ /^(common|game|platform|tools)$/) why = "tools/ includes only common/, game/, platform/ and tools/"
      } else if (top == "programs") {
        if (htop !~ /^(common|game|platform|tools|programs)$/)
          why = "programs/ includes only common/, game/, platform/, tools/ and programs/"
      }
      if (why != "") print file ":" line ": includes " h " (" why ")"
    }'
)
if [ -n "$report" ]; then
  echo "includes against the layers:"; echo "$report"; status=1
fi
exit $status
