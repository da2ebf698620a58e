#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds PRALLINO with its tests (installing missing build dependencies) and runs them all.
# With --sanitize, builds in build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRALLINO_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DPRALLINO_SANITIZE=ON -DPRALLINO_BENCH=OFF -DPRALLINO_WERROR=ON)
fi
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
cd "$dir"
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  ctest --output-on-failure -j"$(nproc)"
grep -h '^soak:' Testing/Temporary/LastTest.log || true  # the soak test's figures, which ctest keeps
if [ "$dir" = build ]; then ../tools/test-package.sh; fi
if [ "$dir" = build ]; then ../tools/test-fuzz.sh; fi
if [ "$dir" = build ]; then ../tools/test-web.sh; fi
