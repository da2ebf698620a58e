#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fetches Debian's zlib source, the version of the installed zlib1g, into DIR (the web
# build compiles it, so a picture compresses to the same bytes as in the native program).
# apt checks the files against the signed bookworm index; this script checks them once more
# against the SHA-256 sums of the .dsc. A DIR that already holds the checked files is kept:
# prints the path of the original tarball either way.
set -euo pipefail
dir=${1:?usage: fetch-zlib-source.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
version=$(dpkg-query -W -f='${source:Version}' zlib1g)  # e.g. 1:1.2.13.dfsg-1
plain=${version#*:}                                     # the files' names carry no epoch
dsc="$dir/zlib_$plain.dsc"

# The files the .dsc names (its Checksums-Sha256 lines: sum size name), checked.
checked() {
  [ -f "$dsc" ] || return 1
  local sums
  sums=$(sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$dsc" | awk '{print $1 "  " $3}')
  [ -n "$sums" ] && (cd "$dir" && sha256sum --quiet --strict -c - <<<"$sums" >/dev/null 2>&1)
}

if ! checked; then
  echo "Fetching Debian's zlib source $version into $dir" >&2
  rm -f "$dir"/zlib_*
  work="$dir/apt"
  rm -rf "$work"
  mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
  printf 'deb-src http://deb.debian.org/debian bookworm main\n' >"$work/sources.list"
  apt=(apt-get -q -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
       -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache")
  "${apt[@]}" update >/dev/null
  (cd "$dir" && "${apt[@]}" source --download-only "zlib=$version" >/dev/null 2>"$work/source.err") || {
    cat "$work/source.err" >&2
    echo "fetch-zlib-source: could not download zlib $version" >&2
    exit 1
  }
  rm -rf "$work"
  if ! checked; then
    echo "fetch-zlib-source: the downloaded files do not match the sums of $dsc" >&2
    rm -f "$dir"/zlib_*
    exit 1
  fi
fi
tarball=$(sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ .*\.orig\.tar\./p}' "$dsc" | awk '{print $3}')
echo "$dir/$tarball"
