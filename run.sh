#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds PRALLINO in the checkout (installing missing build dependencies) and starts it
# in the current directory, where it keeps PRALLINO.RES and its screenshots.
# Arguments are passed to the game, e.g. ./run.sh --fullscreen
set -euo pipefail
source_dir="$(cd "$(dirname "$0")" && pwd)"
"$source_dir/tools/install-deps.sh"
cmake -S "$source_dir" -B "$source_dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$source_dir/build" -j"$(nproc)" --target prallino
exec "$source_dir/build/prallino" "$@"
