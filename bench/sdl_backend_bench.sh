#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Measures the real backend on SDL's offscreen video driver (and dummy audio):
# CPU use per wall second, achieved ticks per second against the target, frames
# presented per second and peak memory; once for a game played for SECONDS of real
# time, once waiting on the title screen as long.
#   bench/sdl_backend_bench.sh [SECONDS]      (default 20; PRALLINO_BIN names another build of the program)
# Targets: game loop <= 5 % of one core, waiting <= 2 %, ticks/s within 1 % of the target.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
if [ -n "${PRALLINO_BIN:-}" ]; then
  bin="$PRALLINO_BIN"
else
  # build/prallino, brought up to date first.
  log="$(mktemp)"
  if ! { [ -f "$root/build/CMakeCache.txt" ] || cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo; } >"$log" 2>&1 ||
     ! cmake --build "$root/build" -j"$(nproc)" --target prallino >>"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
  bin="$root/build/prallino"
fi
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"

work="$(mktemp -d /tmp/prallino-bench-XXXXXX)"
trap 'rm -rf "$work"' EXIT
hz="$(getconf CLK_TCK)"

# Start-up flow into a game (mouse and sound on, a name, the missing result file's
# message, the list, the ball speed 16 %, the ball started), then play: the mouse
# sways the paddle and its left button starts the ball again whenever it was lost.
flow_ms=3000
{
  echo "wait 600";  echo "key SPACE"
  echo "wait 300";  echo "type j"
  echo "wait 300";  echo "type j"
  echo "wait 300";  echo "type Bench"; echo "key RET"
  echo "wait 300";  echo "key SPACE"
  echo "wait 300";  echo "key SPACE"
  echo "wait 300";  echo "key DOWN DOWN DOWN RET"
  echo "wait 300";  echo "key RET"
  for ((i = 0; i < seconds * 4; i++)); do
    echo "wait 125"
    echo "mouse click left"
    echo "wait 125"
    if ((i % 8 < 4)); then echo "mouse move -30 0"; else echo "mouse move 30 0"; fi
  done
  echo "dump game.json"
} >"$work/game.txt"
printf 'wait %d\n' $((seconds * 1000)) >"$work/title.txt"

calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

# CPU seconds of a process so far: the scheduler's run time of all its threads where
# the kernel keeps it (exact), else user + system time in clock ticks.
cpu_seconds() {
  if [ -r "/proc/$1/schedstat" ]; then
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%.6f", ns / 1e9 }'
  else
    awk -v hz="$hz" '{ sub(/^.*\) /, ""); print ($12 + $13) / hz }' "/proc/$1/stat"
  fi
}

# run NAME SCRIPT FROM_MS TO_MS: runs the program, samples its CPU time between the two
# moments after start, and prints one result line.
run() {
  local name="$1" script="$2" from_ms="$3" to_ms="$4"
  local dir="$work/$name"
  mkdir -p "$dir"
  (
    cd "$dir"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PRALLINO_BACKEND_STATS=1 \
      exec /usr/bin/time -f 'maxrss_kb=%M' -o "$dir/time.txt" "$bin" --script "$script" >"$dir/out.txt" 2>"$dir/err.txt"
  ) &
  local runner=$!
  local pid=""
  for _ in $(seq 100); do
    pid="$(pgrep -P "$runner" -x prallino || true)"
    [ -n "$pid" ] && break
    sleep 0.02
  done
  [ -n "$pid" ] || { echo "$name: the program did not start" >&2; return 1; }
  sleep "$(calc "$from_ms / 1000")"
  local cpu0 t0 cpu1 t1
  cpu0="$(cpu_seconds "$pid")"; t0="$(date +%s.%N)"
  sleep "$(calc "($to_ms - $from_ms) / 1000")"
  cpu1="$(cpu_seconds "$pid")"; t1="$(date +%s.%N)"
  local status=0
  wait "$runner" || status=$?
  local stats; stats="$(grep '^backend stats:' "$dir/err.txt" || true)"
  field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$stats"; }
  local maxrss; maxrss="$(sed -n 's/.*maxrss_kb=\([0-9]*\).*/\1/p' "$dir/time.txt")"
  local cpu_pct; cpu_pct="$(calc "100 * ($cpu1 - $cpu0) / ($t1 - $t0)")"
  printf '%-6s exit=%s cpu=%.2f%% of one core (%.1f s sampled)  game loop: %s ticks/s (target %s) over %s s, %s frames/s  run: %s frames, %s frames/s  maxrss=%.1f MiB\n' \
    "$name" "$status" "$cpu_pct" "$(calc "$t1 - $t0")" "$(field ticks_per_second)" "$(field target)" \
    "$(field loop_seconds)" "$(field loop_frames_per_second)" "$(field frames)" "$(field frames_per_second)" \
    "$(calc "$maxrss / 1024")"
  if [ "$name" = game ]; then
    if [ -f "$dir/game.json" ]; then
      echo "game   at the end: $(grep -o '"pass":[0-9]*' "$dir/game.json"), $(grep -o '"Score":[0-9-]*' "$dir/game.json"), $(grep -o '"BallsLeft":[0-9-]*' "$dir/game.json")"
    else
      echo "game   warning: the run did not reach the game" >&2
    fi
  fi
}

echo "PRALLINO real backend, offscreen video, dummy audio, ${seconds} s each ($(nproc) cores)"
run game "$work/game.txt" $((flow_ms + 500)) $((flow_ms + seconds * 1000 - 500))
run title "$work/title.txt" 1000 $((seconds * 1000 - 500))
