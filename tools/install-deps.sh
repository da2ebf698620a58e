#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian/Ubuntu packages the build needs, and any given as arguments (a test stage's:
# the fuzz build's, the web build's, the browser tests'), if any are missing.
#   tools/install-deps.sh [PACKAGE...]         the native build (game, tests, package) and PACKAGEs
#   tools/install-deps.sh --web [PACKAGE...]   only what the web page's build needs, and PACKAGEs
# Runs apt-get as root, or through sudo otherwise.
set -euo pipefail
# The font tool runs on the build machine in every build: a C++ compiler, CMake, zlib and the two font packages;
# and every build writes the trace's reals with the {fmt} headers.
packages=(build-essential cmake zlib1g-dev console-setup-linux hershey-fonts-data libfmt-dev)
if [ "${1:-}" = "--web" ]; then
  shift
  packages+=(emscripten python3)
else
  # The window backend, the tests and benchmarks, the X11 tests, and what cpack -G DEB calls (file, dpkg-shlibdeps).
  packages+=(pkg-config libsdl2-dev libgtest-dev libbenchmark-dev libx11-dev xvfb file dpkg-dev)
fi
packages+=("$@")  # further packages a test stage needs, given by its script
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing build dependencies: ${missing[*]}"
# sudo passes no environment on, so the setting that keeps dpkg from asking questions goes on its command line.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: installing packages needs root, and sudo is not installed: run" \
         "'apt-get install ${missing[*]}' as root (su -), or run this script as root, then try again" >&2
    exit 1
  fi
  apt=(sudo DEBIAN_FRONTEND=noninteractive apt-get)
fi
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq "${missing[@]}"
