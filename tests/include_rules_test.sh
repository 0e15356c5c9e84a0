#!/usr/bin/env bash
# The include rules on small trees of one file each: an include that follows the layers passes,
# one that breaks them fails, and the failure names the file, the line and the header.
#   include_rules_test.sh PATH_TO_include_rules.sh
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file | the header it includes | ok or broken
cases='
game/map/blocks.cpp|game/shell/game.h|ok
game/map/blocks.cpp|game/mission/game_files.h|broken
game/map/collision.cpp|game/math/plane.h|ok
game/world/bullets.cpp|game/human/human_state.h|ok
game/world/bullets.cpp|game/human/human_tables.h|ok
game/world/ground_weapons.cpp|game/human/held_weapon.h|broken
game/mission/objectives.cpp|game/render/messages.h|broken
game/mission/briefing.cpp|game/shell/platform.h|ok
game/render/screens.cpp|game/mission/mission_tables.h|ok
game/render/screens.cpp|game/shell/menu_keys.h|broken
game/shell/frame.cpp|game/render/build_frame.h|ok
game/ai/ai.cpp|game/ai/ai.h|ok
game/math/vec3.h|game/map/map_state.h|ok
game/math/vec3.h|game/map/collision.h|broken
game/render/world_draw.cpp|platform/gl/gl_state.h|broken
game/extra/thing.cpp|game/math/vec3.h|broken
common/settings.cpp|common/key_codes.h|ok
common/settings.cpp|game/shell/game.h|broken
platform/gl/gl_renderer.cpp|game/render/draw_list.h|ok
platform/gl/gl_renderer.cpp|tools/mapc/check.h|broken
tools/rules/data_rules.cpp|platform/assets/text.h|ok
tools/mapc/check.cpp|programs/korvane-sim/world_check.h|broken
programs/korvane-assets/main.cpp|tools/rules/data_rules.h|ok
programs/korvane/main.cpp|tests/support/map_builder.h|broken
'

failures=0
n=0
while IFS='|' read -r file header expect; do
  [ -z "$file" ] && continue
  n=$((n + 1))
  tree="$work/case$n"
  mkdir -p "$tree/$(dirname "$file")"
  # The include on line 3, after a comment and a system header the rules leave alone.
  printf '// case %d\n#include <cstdint>\n#include "%s"\n' "$n" "$header" >"$tree/$file"
  out=$(bash "$check" "$tree" 2>&1)
  rc=$?
  if [ "$expect" = ok ]; then
    if [ $rc -ne 0 ]; then
      echo "FAIL: $file including $header should pass, got status $rc:"; echo "$out"; failures=$((failures + 1))
    fi
  else
    if [ $rc -ne 1 ]; then
      echo "FAIL: $file including $header should fail, got status $rc:"; echo "$out"; failures=$((failures + 1))
    elif ! grep -qF "$file:3: includes $header (" <<<"$out"; then
      echo "FAIL: the report for $file does not name $file:3 and $header:"; echo "$out"; failures=$((failures + 1))
    fi
  fi
done <<<"$cases"

# Several files at once: every broken include is reported, a good one beside them is not.
tree="$work/several"
mkdir -p "$tree/game/map" "$tree/game/world" "$tree/game/shell"
printf '#include "game/shell/frame.h"\n#include "game/map/map_state.h"\n' >"$tree/game/map/a.cpp"
printf '#include "game/ai/ai.h"\n' >"$tree/game/world/b.cpp"
printf '#include "game/world/bullets.h"\n' >"$tree/game/shell/c.cpp"
out=$(bash "$check" "$tree" 2>&1)
rc=$?
reported=$(grep -c ': includes ' <<<"$out")
if [ $rc -ne 1 ] || [ "$reported" -ne 2 ] || ! grep -qF 'game/map/a.cpp:1: includes game/shell/frame.h' <<<"$out" ||
   ! grep -qF 'game/world/b.cpp:1: includes game/ai/ai.h' <<<"$out"; then
  echo "FAIL: three files, two broken includes; got status $rc and:"; echo "$out"; failures=$((failures + 1))
fi

echo "$n single-file cases and one tree of several files, $failures failed"
[ $failures -eq 0 ]
