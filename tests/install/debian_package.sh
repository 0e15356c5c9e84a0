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
source "$(dirname "$0")/keep_manifest.sh"
keep_install_manifest "$build" "$work"
# What the unprivileged player runs and reads (the unpacked package, their home, a working
# folder) lives in a folder of its own under /tmp, not in the build folder: the clone may sit
# where other users cannot enter (root's 0700 home), and as root the player is nobody.
player=$(mktemp -d /tmp/korvane-package-XXXXXX)
eval "set -- $(trap -p EXIT)"  # the manifest's own clean-up, kept: trap -- COMMAND EXIT
trap "rm -rf $(printf %q "$player"); ${3:-}" EXIT
chmod 0755 "$player"
mkdir -p "$work" "$player/empty" "$player/home/data" "$player/home/config"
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
root="$player/root"
dpkg -x "$deb" "$root"
chmod -R a+rX "$root"
[ -x "$root/usr/games/korvane" ] || { echo "no /usr/games/korvane in the package" >&2; fail=1; }
[ -f "$root/usr/share/korvane/data/map1/temp.bd1" ] || { echo "no data pack in the package" >&2; fail=1; }

# The player: an unprivileged user (nobody, when this runs as root) in a folder of their own,
# with the installed pack found through XDG_DATA_DIRS alone and read-only for them.
home="$player/home"
chmod 0777 "$player/empty" "$home" "$home/data" "$home/config"
if [ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null; then
  as_player() { (cd "$player/empty" && runuser -u nobody -- env -i PATH="$root/usr/games:/usr/bin:/bin" HOME="$home" \
      XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_DATA_DIRS="$root/usr/share" "$@"); }
else
  chmod -R a-w "$root/usr/share/korvane"
  as_player() { (cd "$player/empty" && env -i PATH="$root/usr/games:/usr/bin:/bin" HOME="$home" \
      XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_DATA_DIRS="$root/usr/share" "$@"); }
fi

# Started as the menu starts it: the desktop entry's command, found on the PATH, in a folder
# without data/.
entry="$root/usr/share/applications/org.korvane.korvane.desktop"
command=$(sed -n 's/^Exec=//p' "$entry")
[ "$command" = korvane ] || { echo "$entry starts '$command', not korvane" >&2; fail=1; }
where=$(as_player "$command" --where)
echo "$where"
expect_line() {
  if ! grep -qF -- "$1" <<<"$where"; then
    echo "korvane --where does not say: $1" >&2
    fail=1
  fi
}
expect_line "game folder: $root/usr/share/korvane"
expect_line "settings: $home/config/korvane/config.dat"

args=(--mission 1 --frames 300 --autoplay --seed 7)
installed=$(as_player "$root/usr/games/korvane-sim" "${args[@]}" 2>/dev/null)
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

# The settings tool finds the same file: what it writes lands where the game looks.
as_player "$root/usr/games/korvane-config" --defaults --set sensitivity=31 >/dev/null
if [ "$(as_player "$root/usr/games/korvane-config" --print | grep '^sensitivity=')" != "sensitivity=31" ] ||
   [ "$(stat -c %s "$home/config/korvane/config.dat" 2>/dev/null)" != 45 ]; then
  echo "korvane-config did not write the game's $home/config/korvane/config.dat" >&2
  fail=1
fi

# A player's folder holding one replaced file, mission 1's points: it is used instead of the
# pack's, and everything else still comes from the pack.
mkdir -p "$home/data/korvane/data/map1"
cp "$root/usr/share/korvane/data/map1/kt.pd1" "$home/data/korvane/data/map1/ext.pd1"
chmod -R a+rwX "$home/data"
where=$(as_player "$root/usr/games/korvane" --where)
expect_line "player folder: $home/data/korvane"
expect_line "settings: $home/data/korvane/config.dat"
overlaid=$(as_player "$root/usr/games/korvane-sim" "${args[@]}" 2>/dev/null)
case "$overlaid" in
  *"frames 300"*) ;;
  *) echo "korvane-sim with the player's folder did not run its frames: $overlaid" >&2; fail=1 ;;
esac
if [ "$overlaid" = "$installed" ]; then
  echo "the player's replacement of mission 1's points changed nothing" >&2
  fail=1
fi
[ "$fail" -eq 0 ] && echo "debian package: ok"
exit "$fail"
