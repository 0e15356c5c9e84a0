#!/usr/bin/env bash
# Every program the scripts and tests run, and every shared library the built programs load,
# must come from a Debian package that scripts/packages.txt brings in (the package itself or one
# it depends on), or from Debian's required set that every machine has. A program or library
# from anywhere else would be missing on a fresh machine.
#   packages_check.sh SOURCE_DIR BUILD_DIR
set -u
root=$1
build=$2
if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "not a Debian system: nothing to check"; exit 77
fi

# ---- The packages a fresh machine has: the required set, packages.txt and what they depend on.
installed=$(dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\t${Priority}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}\n' 2>/dev/null)
wanted=$(grep -v -E '^[[:space:]]*(#|$)' "$root/scripts/packages.txt" | tr -d ' \t')
allowed=$(
  { printf '%s\n' "$installed"; printf 'WANTED\t%s\n' $wanted; } | awk -F'\t' '
    function trim(s) { gsub(/^[ ]+|[ ]+$/, "", s); sub(/[ ]*\(.*$/, "", s); sub(/:.*$/, "", s); return s }
    $1 == "WANTED" { root[$2] = 1; next }
    $2 !~ /^ii/ { next }
    {
      have[$1] = 1; deps[$1] = $6
      if ($3 == "required" || $4 == "yes") root[$1] = 1
      n = split($5, p, ",")
      for (i = 1; i <= n; ++i) { v = trim(p[i]); if (v != "") providers[v] = providers[v] " " $1 }
    }
    END {
      for (r in root) queue[++tail] = r
      for (head = 1; head <= tail; ++head) {
        name = queue[head]
        if (name in seen) continue
        seen[name] = 1
        if (!(name in have)) {  # a virtual package: each installed provider counts
          m = split(providers[name], q, " ")
          for (j = 1; j <= m; ++j) queue[++tail] = q[j]
          continue
        }
        n = split(deps[name], d, ",")
        for (i = 1; i <= n; ++i) {
          k = split(d[i], alt, "|")
          for (j = 1; j <= k; ++j) { a = trim(alt[j]); if (a != "") queue[++tail] = a }
        }
      }
      # A name only provided (npm by a nodejs from outside Debian) is there through its provider.
      for (name in seen) if (name in have || providers[name] != "") print name
    }')
for pkg in $wanted; do
  if ! grep -qx "$pkg" <<<"$allowed"; then
    echo "packages.txt names $pkg, which is not installed (run scripts/install-deps)"; status=1
  fi
done

status=${status:-0}
# The package owning a file; merged /usr means a file may be registered under either name, and
# a link (an alternative, say) is owned where it ends. Looked up for all names in one go.
variants() {
  local real
  real=$(readlink -f "$1")
  printf '%s\n' "$1" "$real" "${real#/usr}" "/usr$real"
}
owners=""
learn_owners() {
  owners=$(dpkg-query -S $(for p in "$@"; do variants "$p"; done | sort -u) 2>/dev/null | grep -v '^diversion')
}
owner() {
  local p line
  for p in $(variants "$1"); do
    line=$(awk -v p="$p" 'substr($0, length($0) - length(p) - 1) == ": " p { print; exit }' <<<"$owners")
    if [ -n "$line" ]; then echo "${line%%:*}" | cut -d, -f1 | sed 's/:.*//'; return 0; fi
  done
  return 1
}
allowed_package() { grep -qx "$1" <<<"$allowed"; }

# ---- The programs. Shell scripts: each word outside quotes and comments that names an installed
# program. C++ tests: the absolute program paths, the first word of what is started
# (start, run_program, run_process, system, popen) and the lists of programs a test needs.
candidates=$(
  {
    for f in "$root"/scripts/* "$root"/.ci/run $(find "$root/tests" "$root/fuzz" -name '*.sh'); do
      [ -f "$f" ] || continue
      # The first word of each command, past keywords, assignments and $variables.
      sed -E -e 's/^[[:space:]]*#.*$//; s/[[:space:]]#.*$//' -e "s/'[^']*'/''/g" -e 's/"[^"]*"/""/g' "$f" |
        tr ';|&()`{}' '\n\n\n\n\n\n\n\n' | awk '
          BEGIN { split("if then do else elif while until ! exec command time sudo env nice", k, " ")
                  for (i in k) skip[k[i]] = 1 }
          {
            for (i = 1; i <= NF; ++i) {
              w = $i
              if (w in skip || w ~ /^[A-Za-z_][A-Za-z0-9_]*=/ || w ~ /^[$"\047-]/) continue
              if (w == "for" || w == "case" || w == "in") break
              if (w ~ /^[A-Za-z][A-Za-z0-9_.+-]*$/) print w
              break
            }
          }'
    done
    find "$root/tests" -name '*.cpp' -exec grep -h -o -E '"/(usr/)?s?bin/[A-Za-z0-9_.+-]+"' {} + | tr -d '"'
    find "$root/tests" -name '*.cpp' -exec grep -h -o -E '(start|run_program|run_process|system|popen)\(\(?\{?"[A-Za-z][A-Za-z0-9_.+-]*' {} + |
      sed -E 's/^.*"//'
    find "$root/tests" -name '*.cpp' -exec grep -h -o -E 'program : \{[^}]*\}' {} + | grep -o -E '"[^"]+"' | tr -d '"'
  } | sort -u)
programs=""
for word in $candidates; do
  case "$word" in
    /*) [ -x "$word" ] && programs+=" $word" ;;
    *) [ "$(type -t "$word" 2>/dev/null)" = "file" ] && programs+=" $(type -a -P "$word" | tr '\n' ' ')" ;;
  esac
done
libs=$(for f in "$build"/bin/*; do
  [ -f "$f" ] && [ -x "$f" ] && head -c 4 "$f" | grep -q 'ELF' && ldd "$f" 2>/dev/null
done | awk '/=> \// { print $3 } /^[[:space:]]*\/[^ ]+ \(/ { print $1 }' | sort -u)
learn_owners $programs $libs
checked=0
for word in $candidates; do
  case "$word" in
    /*) paths=$word; [ -x "$word" ] || continue ;;
    *)
      [ "$(type -t "$word" 2>/dev/null)" = "file" ] || continue
      # Every copy on the path; one that a package owns is what a fresh machine would run.
      paths=$(type -a -P "$word" | awk '!seen[$0]++')
      ;;
  esac
  found=""
  for p in $paths; do
    if pkg=$(owner "$p"); then found=$pkg; break; fi
  done
  checked=$((checked + 1))
  if [ -z "$found" ]; then
    echo "program $word ($paths) comes from no Debian package"; status=1
  elif ! allowed_package "$found"; then
    echo "program $word comes from $found, which packages.txt does not bring in"; status=1
  fi
done

# ---- The libraries every built program loads.
nlibs=0
for lib in $libs; do
  nlibs=$((nlibs + 1))
  if ! pkg=$(owner "$lib"); then
    echo "library $lib comes from no Debian package"; status=1
  elif ! allowed_package "$pkg"; then
    echo "library $lib comes from $pkg, which packages.txt does not bring in"; status=1
  fi
done
if [ "$nlibs" -eq 0 ]; then
  echo "no built program in $build/bin to check"; status=1
fi
[ $status -eq 0 ] && echo "packages: $checked programs and $nlibs libraries, all from packages.txt or the required set"
exit $status
