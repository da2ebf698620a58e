#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package from a built tree (default build/) and checks it: the
# file list, the control fields, the desktop entry, the metainfo, the manual
# page, the icons, lintian, and the installed program's --version run from a
# scratch root. test.sh runs it after the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh desktop-file-utils appstream mandoc lintian
build=$(realpath "${1:-build}")

fail() {
  echo "test-package: $*" >&2
  exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt (configure first)"
arch=$(dpkg --print-architecture)
app=io.github.prallino.Prallino

(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack -G DEB failed"
deb="$build/prallino_${version}_${arch}.deb"
[ -f "$deb" ] || fail "cpack made no $deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The file list, exactly.
expected="./usr/games/prallino
./usr/share/applications/$app.desktop
./usr/share/doc/prallino/CHANGELOG.md
./usr/share/doc/prallino/CREDITS.md
./usr/share/doc/prallino/LICENSE
./usr/share/doc/prallino/README.md
./usr/share/doc/prallino/changelog.gz
./usr/share/doc/prallino/copyright"
for size in 16 22 24 32 48 64 128 256; do
  expected+=$'\n'"./usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
done
expected+=$'\n'"./usr/share/man/man6/prallino.6.gz
./usr/share/metainfo/$app.metainfo.xml"
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
if [ "$actual" != "$(LC_ALL=C sort <<<"$expected")" ]; then
  diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") >&2 || true
  fail "the package's files differ from the list above (< expected, > found)"
fi

# Control fields: the section, and dependencies found from the linked libraries.
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section is not games"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libsdl2-2.0-0; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

dpkg -x "$deb" "$scratch/root"
root="$scratch/root"
desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" >/dev/null ||
  { appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" >&2; fail "appstreamcli validate"; }
zcat "$root/usr/share/man/man6/prallino.6.gz" >"$scratch/prallino.6"
mandoc -Tlint -W warning "$scratch/prallino.6" || fail "mandoc -Tlint"
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
  file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "$icon: $(file -b "$icon")"
done

# The installed program runs (it finds its libraries) and knows its version.
said=$("$root/usr/games/prallino" --version) || fail "the installed prallino --version failed"
[ "$said" = "PRALLINO $version" ] || fail "the installed prallino --version says '$said'"

# lintian: errors fail; the warnings that remain are printed. It runs in a folder of its own, on a
# copy of the package there. It is not meant to run as root, so root hands it to nobody, for whom
# that folder is made readable: the checkout may lie where nobody cannot enter (/root is 0700).
lintdir="$scratch/lintian"
mkdir -p "$lintdir/home"
cp "$deb" "$lintdir/"
lint=(lintian --fail-on error "$lintdir/$(basename "$deb")")
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$scratch" "$lintdir"
  chmod 644 "$lintdir/$(basename "$deb")"
  chown nobody "$lintdir/home"
  lint=(setpriv --reuid=nobody --regid=nogroup --clear-groups
        env HOME="$lintdir/home" TMPDIR="$lintdir/home" "${lint[@]}")
fi
if ! (cd "$lintdir" && "${lint[@]}") >"$scratch/lintian.out" 2>&1; then
  cat "$scratch/lintian.out" >&2
  fail "lintian failed (its words above)"
fi
cat "$scratch/lintian.out" >&2

echo "test-package: $(basename "$deb") ($(stat -c %s "$deb") bytes) is complete and valid"
