#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# tools/fetch-zlib-source.sh against package sources on the local file system, named the
# ways apt reads them (a one-line list, a deb822 file, entries apt ignores), with the
# installed zlib1g's version played by a stand-in dpkg-query. No network.
set -euo pipefail
fetch="$(cd "$(dirname "$0")/../.." && pwd)/tools/fetch-zlib-source.sh"
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A source package zlib of the given version (1:1.2.13.dfsg-<revision>) in a suite of the
# repository $t/repo. With "bad", its .dsc names a wrong sum for the Debian tarball
# (the index has the right ones, so only the script's own check sees it).
add_source() {
  local suite=$1 version=$2 bad=${3:-} plain=${2#*:} pool="$t/repo/pool/$1/${2#*:}"
  local orig="zlib_1.2.13.dfsg.orig.tar.gz" deb="zlib_$plain.debian.tar.gz"
  mkdir -p "$pool" "$t/repo/dists/$suite/main/source" "$t/src/zlib-1.2.13.dfsg"
  echo "deflate of $suite" >"$t/src/zlib-1.2.13.dfsg/deflate.c"
  tar -C "$t/src" -czf "$pool/$orig" zlib-1.2.13.dfsg
  echo "debian of $version" | gzip >"$pool/$deb"
  local sha md5
  sha=$(cd "$pool" && for f in "$orig" "$deb"; do echo " $(sha256sum "$f" | cut -d' ' -f1) $(stat -c %s "$f") $f"; done)
  [ -z "$bad" ] || sha=$(sed '$s/^ [0-9a-f]\{8\}/ 00000000/' <<<"$sha")
  printf 'Format: 3.0 (quilt)\nSource: zlib\nBinary: zlib1g\nArchitecture: any\nVersion: %s\nChecksums-Sha256:\n%s\n' \
    "$version" "$sha" >"$pool/zlib_$plain.dsc"
  sha=$(cd "$pool" && for f in "zlib_$plain.dsc" "$orig" "$deb"; do echo " $(sha256sum "$f" | cut -d' ' -f1) $(stat -c %s "$f") $f"; done)
  md5=$(cd "$pool" && for f in "zlib_$plain.dsc" "$orig" "$deb"; do echo " $(md5sum "$f" | cut -d' ' -f1) $(stat -c %s "$f") $f"; done)
  printf 'Package: zlib\nBinary: zlib1g\nVersion: %s\nArchitecture: any\nFormat: 3.0 (quilt)\nDirectory: pool/%s\nFiles:\n%s\nChecksums-Sha256:\n%s\n\n' \
    "$version" "$suite/$plain" "$md5" "$sha" >>"$t/repo/dists/$suite/main/source/Sources"
  local index="$t/repo/dists/$suite/main/source/Sources"
  printf 'Suite: %s\nCodename: %s\nDate: %s\nComponents: main\nSHA256:\n %s %s main/source/Sources\n' \
    "$suite" "$suite" "$(LC_ALL=C date -Ru)" "$(sha256sum "$index" | cut -d' ' -f1)" "$(stat -c %s "$index")" \
    >"$t/repo/dists/$suite/Release"
}
add_source one 1:1.2.13.dfsg-1
add_source two 1:1.2.13.dfsg-1+deb12u1
add_source two 1:1.2.13.dfsg-2 bad
add_source three 1:1.2.13.dfsg-1+deb12u8  # only in a disabled stanza
add_source four 1:1.2.13.dfsg-1+deb12u9   # only in a file apt ignores

# apt's configuration: the system's, with the sources in $t/etc.
mkdir -p "$t/etc/sources.list.d"
eval "$(apt-config shell parts Dir::Etc::parts/d)"
printf 'Dir::Etc "%s/etc";\nDir::Etc::parts "%s";\nDir::Etc::sourcelist "sources.list";\nDir::Etc::sourceparts "sources.list.d";\n' \
  "$t" "$parts" >"$t/apt.conf"
cat >"$t/etc/sources.list" <<EOF
# the first suite, one line
deb [ trusted=yes ] file:$t/repo one main  # a comment after the entry
EOF
cat >"$t/etc/sources.list.d/local.sources" <<EOF
# the second suite, deb822
Types: deb
URIs: file:$t/repo
Suites: two
Components: main
Trusted: yes

Types: deb
URIs: file:$t/repo
Suites: three
Components: main
Enabled: no
Trusted: yes
EOF
printf 'deb [trusted=yes] file:%s/repo four main\n' "$t" >"$t/etc/sources.list.d/four.list.disabled-by-farm"
printf 'Types: deb\nURIs: file:%s/repo\nSuites: four\nComponents: main\nTrusted: yes\n' "$t" >"$t/etc/sources.list.d/four.sources.disabled-by-farm"

mkdir "$t/bin"
printf '#!/bin/sh\nprintf %%s "$FAKE_ZLIB1G"\n' >"$t/bin/dpkg-query"
chmod +x "$t/bin/dpkg-query"

# Runs the script for an installed version into $t/dir-<case>; sets out, err, status.
run() {
  local dir=$1 installed=$2
  status=0
  FAKE_ZLIB1G=$installed APT_CONFIG="$t/apt.conf" PATH="$t/bin:$PATH" \
    "$fetch" "$t/$dir" >"$t/out" 2>"$t/err" || status=$?
  out=$(cat "$t/out")
  err=$(cat "$t/err")
}
# Which suite's deflate.c the printed tarball holds.
suite_of() { tar -xzOf "$1" zlib-1.2.13.dfsg/deflate.c | sed 's/^deflate of //'; }

# Cases: installed version | the suite whose source is taken (none: fails) | a note on stderr
while IFS='|' read -r installed suite note; do
  run "dir-$installed" "$installed"
  if [ "$suite" = none ]; then
    [ "$status" -eq 1 ] || fail "$installed: exit $status, expected 1"
    [ "$(wc -l <<<"$err")" -eq 1 ] && grep -q '^fetch-zlib-source: no package source' <<<"$err" ||
      fail "$installed: expected one line naming the missing source, got: $err"
    continue
  fi
  [ "$status" -eq 0 ] || { fail "$installed: exit $status: $err"; continue; }
  [ "$out" = "$t/dir-$installed/zlib_1.2.13.dfsg.orig.tar.gz" ] || fail "$installed: printed $out"
  [ "$(suite_of "$out")" = "$suite" ] || fail "$installed: took the source of $(suite_of "$out"), expected $suite"
  if [ -n "$note" ]; then grep -q "$note" <<<"$err" || fail "$installed: no note '$note' on stderr: $err"
  else grep -q 'took zlib' <<<"$err" && fail "$installed: a substitute named for an offered version: $err"; fi
  [ ! -e "$t/dir-$installed/apt" ] || fail "$installed: the private apt folder was left behind"
done <<'EOF'
1:1.2.13.dfsg-1|one|
1:1.2.13.dfsg-1+deb12u1|two|
1:1.2.13.dfsg-1+deb12u7|two|took zlib 1:1.2.13.dfsg-1+deb12u1, the same upstream version
1:1.2.13.dfsg-2|two|do not match the sums
1:1.3-1|none|
EOF
! compgen -G "$t/dir-1:1.2.13.dfsg-2/zlib_1.2.13.dfsg-2.*" >/dev/null || fail "the files of the bad .dsc were kept"

# Kept files are used without asking the sources again, a stand-in as well.
mv "$t/repo" "$t/repo.gone"
for installed in 1:1.2.13.dfsg-1 1:1.2.13.dfsg-1+deb12u7; do
  run "dir-$installed" "$installed"
  [ "$status" -eq 0 ] && [ "$out" = "$t/dir-$installed/zlib_1.2.13.dfsg.orig.tar.gz" ] ||
    fail "$installed: the kept files were not used (exit $status): $err"
done
# A kept file that no longer matches is fetched again (and here, without the sources, fails).
echo changed >>"$t/dir-1:1.2.13.dfsg-1/zlib_1.2.13.dfsg-1.debian.tar.gz"
run "dir-1:1.2.13.dfsg-1" 1:1.2.13.dfsg-1
[ "$status" -eq 1 ] || fail "a changed kept file was used (exit $status)"

[ "$failures" -eq 0 ] && echo "fetch-zlib-source: all cases passed"
exit $((failures > 0))
