#!/usr/bin/env bash
# install_layout.sh BUILD_DIR WORK_DIR: installs the build with DESTDIR under the prefix
# /opt/korvane-test and checks what landed where.
set -euo pipefail
build=$1
work=$2
prefix=/opt/korvane-test
rm -rf "$work"
source "$(dirname "$0")/keep_manifest.sh"
keep_install_manifest "$build" "$work"
mkdir -p "$work"
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log"
root="$work/root$prefix"
fail=0
need() {
  if [ ! -e "$root/$1" ]; then
    echo "missing after the install: $prefix/$1" >&2
    fail=1
  fi
}
for p in korvane korvane-config korvane-mapc korvane-assets korvane-sim; do
  need "bin/$p"
  [ -x "$root/bin/$p" ] || { echo "not executable: bin/$p" >&2; fail=1; }
done
need share/korvane/data/map1/temp.bd1
need share/korvane/data/char.dds
need share/applications/org.korvane.korvane.desktop
need share/applications/org.korvane.korvane_config.desktop
need share/metainfo/org.korvane.korvane.metainfo.xml
for page in man6/korvane.6 man6/korvane-config.6 man1/korvane-sim.1 man1/korvane-mapc.1 man1/korvane-assets.1; do
  need "share/man/$page.gz"
done
need share/doc/korvane/copyright
need share/doc/korvane/DATA-LICENSE.md
# Nothing outside the prefix: DESTDIR holds only what the prefix names.
outside=$(cd "$work/root" && find . -mindepth 1 -maxdepth 2 | grep -v "^\./opt$\|^\./opt/korvane-test$" || true)
if [ -n "$outside" ]; then
  echo "installed outside the prefix: $outside" >&2
  fail=1
fi
# The icon at each of the hicolor sizes, a PNG of exactly that size.
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/org.korvane.korvane.png"
  if [ ! -f "$icon" ]; then
    echo "missing icon: $icon" >&2
    fail=1
    continue
  fi
  got=$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')
  want=$(printf '%08x%08x' "$size" "$size")
  if [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ] || [ "$got" != "$want" ]; then
    echo "the ${size}x${size} icon is not a PNG of that size (IHDR says $got)" >&2
    fail=1
  fi
done
# The man pages are readable by man and the data pack by the game's loaders.
for page in "$root"/share/man/man*/*.gz; do
  if ! out=$(zcat "$page" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null) || [ -n "$out" ]; then
    echo "man page $page: $out" >&2
    fail=1
  fi
done
"$root/bin/korvane-assets" check "$root/share/korvane/data" >"$work/assets.log" || {
  echo "korvane-assets rejects the installed data pack:" >&2
  grep failed "$work/assets.log" >&2 || true
  fail=1
}
desktop-file-validate "$root"/share/applications/*.desktop || fail=1
appstreamcli validate --no-net "$root/share/metainfo/org.korvane.korvane.metainfo.xml" || fail=1
# The desktop entries start programs that the install provides.
for entry in "$root"/share/applications/*.desktop; do
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$root/bin/$program" ] || { echo "$entry starts $program, which is not installed" >&2; fail=1; }
done
[ "$fail" -eq 0 ] && echo "install layout: ok"
exit "$fail"
