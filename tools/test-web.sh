#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The browser tests: builds the page (./web.sh --build), serves it on a free port of
# 127.0.0.1 and runs tests/platform/web in Debian's headless Chromium, comparing the
# page with the native build/prallino of the same sources.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh emscripten chromium nodejs python3
PRALLINO_WERROR=ON ./web.sh --build
if [ ! -x build/prallino ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target prallino
fi

site=$(mktemp -d)
log=$(mktemp)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$site" "$log"
}
trap cleanup EXIT
# The files a static host gets (dates kept: the version label shows the .wasm's), and room for scripts.
cp -p build-web/index.html build-web/page.js build-web/page.css build-web/prallino.js build-web/prallino.wasm "$site"/
mkdir "$site/scripts"

python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$log" 2>&1 &
server=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\).*/\1/p' "$log")
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "test-web: the page server did not start:" >&2
  cat "$log" >&2
  exit 1
fi

PRALLINO_WEB_URL="http://127.0.0.1:$port/" PRALLINO_WEB_SITE="$site" PRALLINO_BIN="$PWD/build/prallino" \
  PRALLINO_SOURCE="$PWD" node --test tests/platform/web/page.test.mjs
