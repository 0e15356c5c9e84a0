#!/usr/bin/env bash
# .ci/run refuses to start without the shared corpus, naming where it goes, and runs nothing.
set -u
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/clone/.ci" "$work/clone/scripts"
cp "$root/.ci/run" "$work/clone/.ci/run"
printf '#!/usr/bin/env bash\ntouch "%s/ran"\n' "$work" >"$work/clone/scripts/test"
status=0
if env -u KORVANE_CORPUS_DIR bash "$work/clone/.ci/run" >"$work/out" 2>&1; then
  echo "CI ran without the corpus"; status=1
fi
grep -q "shared/corpus" "$work/out" || { echo "the refusal does not say where the corpus goes:"; cat "$work/out"; status=1; }
[ -e "$work/ran" ] && { echo "the tests ran without the corpus"; status=1; }
# With a corpus in its place the tests run.
mkdir -p "$work/shared/corpus" && touch "$work/shared/corpus/SOURCES.md"
env -u KORVANE_CORPUS_DIR bash "$work/clone/.ci/run" >"$work/out" 2>&1 || { echo "CI refused with the corpus there:"; cat "$work/out"; status=1; }
[ -e "$work/ran" ] || { echo "the tests did not run with the corpus there"; status=1; }
[ $status -eq 0 ] && echo "CI requires the shared corpus"
exit $status
