#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds PRALLINO (installing missing build dependencies) and starts it.
# Arguments are passed to the game, e.g. ./run.sh --fullscreen
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target prallino
exec build/prallino "$@"
