#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the web page (installing only what it needs: the compiler and fonts of the font tool,
# Debian's emscripten, python3; the configure step fetches Debian's zlib source into build-web/)
# into build-web/ and serves it on http://127.0.0.1:PORT.
#   ./web.sh [--port N]   build and serve (port 8000 unless given)
#   ./web.sh --build      build only
set -euo pipefail
cd "$(dirname "$0")"
port=8000
build_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_only=1 ;;
    --port)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] ||
        { echo "web.sh: --port needs a port number from 1 to 65535" >&2; exit 64; }
      port=$2
      shift ;;
    *) echo "web.sh: unknown argument '$1' (use --build, or --port N)" >&2; exit 64 ;;
  esac
  shift
done
tools/install-deps.sh --web
# Debian's emscripten runs its JS optimizer with node and needs Debian's node modules
# (acorn), which another Node.js on the machine does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# PRALLINO_WERROR=ON (the browser tests set it) turns warnings into errors, as in our other builds.
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DPRALLINO_WERROR="${PRALLINO_WERROR:-OFF}" >/dev/null
cmake --build build-web -j"$(nproc)"
[ "$build_only" = 1 ] && exit 0
echo "PRALLINO: http://127.0.0.1:$port/ (Ctrl+C ends the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
