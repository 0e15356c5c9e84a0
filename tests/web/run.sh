#!/usr/bin/env bash
# The browser tests of the web build: tests/web/run.sh [WEB_DIR [KORVANE_SIM]] (default
# build/web and build/release/bin/korvane-sim; scripts/web build makes both). Installs the test
# driver (playwright-core, from the npm registry, without its install scripts: it drives the
# machine's own Chromium and downloads no browser) into WEB_DIR/driver, then runs
# tests/web/page_test.js with node's test runner.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
web=$(cd "${1:-$root/build/web}" && pwd)
sim=${2:-$root/build/release/bin/korvane-sim}
driver=$web/driver
# node, npm (Debian's own nodejs comes without it) and chromium: scripts/packages.txt.
"$root/scripts/install-deps"
if ! cmp -s "$here/package-lock.json" "$driver/package-lock.json" || [ ! -d "$driver/node_modules/playwright-core" ]; then
  mkdir -p "$driver"
  cp "$here/package.json" "$here/package-lock.json" "$driver/"
  (cd "$driver" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
export KORVANE_WEB_DIR=$web KORVANE_SIM=$sim
exec node --test "$here/page_test.js"
