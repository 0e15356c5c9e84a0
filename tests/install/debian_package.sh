#!/usr/bin/env bash
# debian_package.sh BUILD_DIR WORK_DIR BUILT_SIM: makes the Debian package with cpack, checks
# its fields and (where lintian is installed) its lint, unpacks it into a temporary root and
# runs the installed korvane-sim on the installed data pack from another working folder. Its
# summary must equal the built korvane-sim's on the build's own data pack.
set -euo pipefail
build=$1
work=$2
built_sim=$3
rm -rf "$work"
mkdir -p "$work/empty" "$work/home/data" "$work/home/config"
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  exit 1
}
deb=$(ls "$work"/out/korvane_*.deb)
echo "package: $deb"
fail=0
# The dependencies come from the libraries the programs link, as dpkg-shlibdeps finds them.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libfltk1.3; do
  case "$depends" in
    *"$lib"*) ;;
    *) echo "Depends lacks $lib: $depends" >&2; fail=1 ;;
  esac
done
if command -v lintian >/dev/null; then
  # Errors and warnings fail the test; the informational tags are shown.
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || {
    echo "lintian:" >&2
    cat "$work/lintian.log" >&2
    fail=1
  }
else
  echo "lintian is not installed: its check is left out"
fi
root="$work/root"
dpkg -x "$deb" "$root"
[ -x "$root/usr/games/korvane" ] || { echo "no /usr/games/korvane in the package" >&2; fail=1; }
[ -f "$root/usr/share/korvane/data/map1/temp.bd1" ] || { echo "no data pack in the package" >&2; fail=1; }

args=(--mission 1 --frames 300 --autoplay --seed 7)
installed=$(cd "$work/empty" && "$root/usr/games/korvane-sim" --dir "$root/usr/share/korvane" "${args[@]}" 2>/dev/null)
built=$("$built_sim" --dir "$build/stage/pack" "${args[@]}" 2>/dev/null)
if [ "$installed" != "$built" ]; then
  echo "the installed korvane-sim on the installed pack differs from the built one:" >&2
  diff <(echo "$built") <(echo "$installed") >&2 || true
  fail=1
fi
case "$installed" in
  *"frames 300"*) ;;
  *) echo "the installed korvane-sim did not run its frames: $installed" >&2; fail=1 ;;
esac
[ "$fail" -eq 0 ] && echo "debian package: ok"
exit "$fail"
