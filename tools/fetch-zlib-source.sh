#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fetches Debian's zlib source, the version of the installed zlib1g, into DIR (the web
# build compiles it, so a picture compresses to the same bytes as in the native program).
# The source comes through apt from the machine's own package sources: every `deb` entry
# apt reads gets its `deb-src` twin in a sources list and package lists of this script's
# own (the system's stay as they are; works without root). When no source delivers exactly
# the installed version, the newest offered one of the same upstream version is taken.
# apt checks the files against the signed index; this script checks them once more against
# the SHA-256 sums of the .dsc. A DIR that already holds the checked files is kept: prints
# the path of the original tarball either way.
set -euo pipefail
dir=${1:?usage: fetch-zlib-source.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
# The native architecture's package: with a foreign one installed as well, dpkg-query
# would print both versions.
version=$(dpkg-query -W -f='${source:Version}' "zlib1g:$(dpkg --print-architecture)")  # e.g. 1:1.2.13.dfsg-1
plain() { echo "${1#*:}"; }                  # the files' names carry no epoch
upstream() { echo "${1%-*}"; }                # epoch:upstream, without the Debian revision

# The files the .dsc $1 names (its Checksums-Sha256 lines: sum size name), checked in
# its folder.
checked() {
  [ -f "$1" ] || return 1
  local sums
  sums=$(sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$1" | awk '{print $1 "  " $3}')
  [ -n "$sums" ] && (cd "$(dirname "$1")" && sha256sum --quiet --strict -c - <<<"$sums" >/dev/null 2>&1)
}

# The deb-src twins of the deb entries of a one-line sources file: options, URI, suite
# and components as they are (comments dropped).
one_line_twins() {
  sed -n 's/#.*//; s/^[[:space:]]*deb[[:space:]]\{1,\}/deb-src /p' "$1"
}

# The deb-src twins of the stanzas of a deb822 sources file whose Types name deb: every
# other field as it is (Signed-By's key block, Enabled).
deb822_twins() {
  awk '
    function flush(   i) {
      if (n && types ~ /(^|[ \t])deb([ \t]|$)/) {
        print "Types: deb-src"
        for (i = 1; i <= n; i++) print line[i]
        print ""
      }
      n = 0; types = ""; field = ""
    }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ { if (field != "types") line[++n] = $0; next }
    {
      field = tolower($0); sub(/:.*/, "", field)
      value = $0; sub(/^[^:]*:[ \t]*/, "", value)
      if (field == "types") { types = value; next }
      line[++n] = $0
    }
    END { flush() }
  ' "$1"
}

# The files apt reads its sources from: the main list, then the parts folder's *.list and
# *.sources files with the names apt accepts, in apt's order (others, such as
# *.disabled, it ignores).
source_files() {
  local list parts f name
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  [ -f "$list" ] && echo "$list"
  [ -d "$parts" ] || return 0
  for f in "$parts"/*; do
    name=${f##*/}
    [[ $name =~ ^[A-Za-z0-9_.-]+\.(list|sources)$ ]] && [ -f "$f" ] && echo "$f"
  done | LC_ALL=C sort
}

# Writes the twins of the machine's sources into $work: one-line ones into sources.list,
# deb822 ones into sources.list.d/twins.sources.
write_twins() {
  local f
  : >"$work/sources.list"
  : >"$work/sources.list.d/twins.sources"
  while IFS= read -r f; do
    case $f in
      *.sources) deb822_twins "$f" >>"$work/sources.list.d/twins.sources" ;;
      *) one_line_twins "$f" >>"$work/sources.list" ;;
    esac
  done < <(source_files)
}

# The versions to try, best first: the installed one if offered, then the offered ones
# of the same upstream version, newest first (a source may list a version that its
# mirror cannot deliver).
candidates() {
  local offered=$1 v
  grep -xF -m1 -- "$version" <<<"$offered" || true
  while IFS= read -r v; do
    [ -n "$v" ] && [ "$v" != "$version" ] && [ "$(upstream "$v")" = "$(upstream "$version")" ] && echo "$v"
  done <<<"$offered" | sort -u | sort_newest_first
}
sort_newest_first() {
  local sorted=() v i
  while IFS= read -r v; do
    i=${#sorted[@]}
    while [ "$i" -gt 0 ] && dpkg --compare-versions "$v" gt "${sorted[i-1]}"; do
      sorted[i]=${sorted[i-1]}
      i=$((i - 1))
    done
    sorted[i]=$v
  done
  [ ${#sorted[@]} -eq 0 ] || printf '%s\n' "${sorted[@]}"
}

# Downloads zlib $1 and puts its checked files into DIR in place of the ones there; fails
# when apt cannot deliver them or they do not match the .dsc's sums.
download() {
  local get="$work/get"
  echo "Fetching Debian's zlib source $1 into $dir" >&2
  rm -rf "$get"
  mkdir "$get"
  if ! (cd "$get" && apt-get "${apt[@]}" source --download-only "zlib=$1" >/dev/null 2>"$work/source.err"); then
    grep '^E:' "$work/source.err" >&2 || cat "$work/source.err" >&2
    return 1
  fi
  if ! checked "$get/zlib_$(plain "$1").dsc"; then
    echo "fetch-zlib-source: the downloaded files of zlib $1 do not match the sums of its .dsc" >&2
    return 1
  fi
  rm -f "$dir"/zlib_* "$dir/taken-for"
  mv "$get"/zlib_* "$dir"/
}

# Kept: the checked files of the installed version, or of the version taken in its place
# before (taken-for: the installed version, then the one taken).
kept=""
if checked "$dir/zlib_$(plain "$version").dsc"; then
  kept=$version
elif read -r was taken 2>/dev/null <"$dir/taken-for" && [ "$was" = "$version" ] &&
     checked "$dir/zlib_$(plain "$taken").dsc"; then
  kept=$taken
  echo "fetch-zlib-source: zlib $taken kept in $dir stands in for $version (the installed zlib1g's)" >&2
fi

if [ -z "$kept" ]; then
  work="$dir/apt"
  rm -rf "$work"
  mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/sources.list.d"
  trap 'rm -rf "$work"' EXIT
  write_twins
  # Source-Symlinks off: a source on the local file system is copied, not linked to.
  apt=(-q -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/sources.list.d"
       -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o Acquire::Source-Symlinks=false)
  update_ok=true
  apt-get "${apt[@]}" update >"$work/update.out" 2>&1 || update_ok=false
  offered=$( (apt-cache "${apt[@]}" showsrc --only-source zlib 2>/dev/null || true) | sed -n 's/^Version: *//p')
  while IFS= read -r v; do
    [ -n "$v" ] || continue
    if download "$v"; then kept=$v; break; fi
  done < <(candidates "$offered")
  if [ -z "$kept" ]; then
    $update_ok || grep -E '^(E|W):' "$work/update.out" >&2 || true
    echo "fetch-zlib-source: no package source of apt delivers zlib $(upstream "$version")" \
      "(installed zlib1g: $version); the web build needs it" >&2
    exit 1
  fi
  if [ "$kept" != "$version" ]; then
    echo "fetch-zlib-source: zlib $version (the installed zlib1g's) is not to be had from the" \
      "package sources; took zlib $kept, the same upstream version" >&2
    echo "$version $kept" >"$dir/taken-for"
  fi
fi
dsc="$dir/zlib_$(plain "$kept").dsc"
tarball=$(sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ .*\.orig\.tar\./p}' "$dsc" | awk '{print $3}')
echo "$dir/$tarball"
