#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the web page (installing what it needs: Debian's emscripten; the configure step
# fetches Debian's zlib source into build-web/) into build-web/ and serves it on
# http://127.0.0.1:8000. With --build, builds only.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh emscripten python3
# Debian's emscripten runs its JS optimizer with node and needs Debian's node modules
# (acorn), which another Node.js on the machine does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# PRALLINO_WERROR=ON (the browser tests set it) turns warnings into errors, as in our other builds.
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DPRALLINO_WERROR="${PRALLINO_WERROR:-OFF}" >/dev/null
cmake --build build-web -j"$(nproc)"
[ "${1:-}" = "--build" ] && exit 0
echo "PRALLINO: http://127.0.0.1:8000/ (Ctrl+C ends the server)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web
