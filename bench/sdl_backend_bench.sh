#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Measures the real backend side by side with the floor, a minimal SDL2 program that shows the same thing
# (floor.c in the shared bench folder beside the checkout), in the same run, and prints the ratios: on SDL's
# offscreen driver, and on an X server (Xvfb, started here and stopped by its PID) when Xvfb is installed.
# Also the headless speed over a whole game.
#   bench/sdl_backend_bench.sh [REPEATS] [SECONDS]   (default 3 runs each, 6 s windows)
# PRALLINO_BIN names another build of the program; PRALLINO_SHARED the shared folder (default ../shared).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
repeats="${1:-3}"
seconds="${2:-6}"
shared="${PRALLINO_SHARED:-$root/../shared}"
build="$root/build"
command -v python3 >/dev/null || { echo "the benchmark needs python3" >&2; exit 1; }
if [ ! -f "$shared/bench/floor.c" ]; then
  echo "no floor program: $shared/bench/floor.c (set PRALLINO_SHARED)" >&2
  exit 1
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if [ -z "${PRALLINO_BIN:-}" ]; then
  # build/prallino, brought up to date first.
  if ! { [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo; } >"$log" 2>&1 ||
     ! cmake --build "$build" -j"$(nproc)" --target prallino >>"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
fi
bin="${PRALLINO_BIN:-$build/prallino}"
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"
mkdir -p "$build"
# shellcheck disable=SC2046
cc -O2 -o "$build/floor" "$shared/bench/floor.c" $(sdl2-config --cflags --libs)
export PRALLINO_BIN="$bin" FLOOR_BIN="$build/floor"

echo "PRALLINO $bin against the floor, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$root/bench/floor_compare.py" offscreen "$repeats" "$seconds"

if ! command -v Xvfb >/dev/null; then
  echo "no Xvfb: the X figures are left out"
  exit 0
fi
if cc -O2 -o "$build/keyprobe" "$shared/bench/keyprobe.c" -lX11 -lXext -ldl >"$log" 2>&1; then
  export KEYPROBE_BIN="$build/keyprobe"
else
  echo "the key probe does not build (libx11-dev, libxext-dev): no latency and start-up figures" >&2
fi
# A free display number, an X server of our own without a window manager.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
echo
DISPLAY=":$display" XVFB_PID="$xvfb" python3 "$root/bench/floor_compare.py" x11 "$repeats" "$seconds"
