#!/usr/bin/env bash
# The pure core and common/ must not reach outside: no platform headers, no clocks, no threads,
# and the core library links no platform library. Every include follows the layers
# (tests/include_rules.sh).
set -u
root=$1
build=$2
status=0
hits=$(grep -rn -E '#include *[<"](SDL|GL/|epoxy|AL/|FL/|assimp|squish|X11/|chrono>|thread>|ctime>|time\.h>|filesystem>|unistd\.h>|sys/)' \
       "$root/game" "$root/common" 2>/dev/null)
if [ -n "$hits" ]; then
  echo "platform or clock headers in the pure core:"; echo "$hits"; status=1
fi
# The core's own test binary links only the core, common/ and the test framework.
link=$(ninja -C "$build" -t commands bin/korvane_core_tests 2>/dev/null | tail -n 1)
if [ -z "$link" ]; then
  echo "no link line for korvane_core_tests in $build"; status=1
elif echo "$link" | grep -q -i -E 'sdl|epoxy|fltk|squish|libGL|-lGL |asound|pulse|X11'; then
  echo "the core links a platform library:"; echo "$link"; status=1
fi
if ! bash "$(dirname "$0")/include_rules.sh" "$root"; then status=1; fi
[ $status -eq 0 ] && echo "pure core: no platform headers or libraries; every include follows the layers"
exit $status
