#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian/Ubuntu packages the build needs, and any given as arguments (a test stage's:
# the fuzz build's, the web build's, the browser tests'), if any are missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libgtest-dev libbenchmark-dev zlib1g-dev
          console-setup-linux hershey-fonts-data libx11-dev xvfb)
packages+=("$@")  # further packages a test stage needs, given by its script
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing build dependencies: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
