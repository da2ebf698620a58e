#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the whole ctest suite of a build while every core is busy, to show that the tests
# that measure time hold on a loaded machine. One busy loop per core runs for the whole
# time and is stopped by its PID at the end, however the script ends.
#
#   tools/test-loaded.sh [BUILD_DIR [RUNS]]     (defaults: build, 5)
#
# Prints each run's time and result; exits 1 if any run failed.
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
runs=${2:-5}
if [ ! -f "$dir/CTestTestfile.cmake" ]; then
  echo "test-loaded: $dir holds no built tests (build it first: ./test.sh or cmake --build $dir)" >&2
  exit 2
fi
cores=$(nproc)

loops=()
ctest_pid=""  # the running ctest, stopped with the loops on an interrupt
log=$(mktemp)
stop_loops() {
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null; done
  loops=()
  rm -f "$log"
}
trap stop_loops EXIT
trap '[ -n "$ctest_pid" ] && kill "$ctest_pid" 2>/dev/null; exit 130' INT TERM
for _ in $(seq "$cores"); do
  bash -c 'while :; do :; done' &
  loops+=("$!")
done
echo "test-loaded: $cores busy loops running (PIDs ${loops[*]})"

failed=0
for run in $(seq "$runs"); do
  start=$(date +%s%N)
  # In the background and waited for, so that an interrupt is taken at once.
  (cd "$dir" && SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
    exec ctest --output-on-failure -j"$cores") >"$log" 2>&1 &
  ctest_pid=$!
  wait "$ctest_pid"
  rc=$?
  ctest_pid=""
  tenths=$((($(date +%s%N) - start) / 100000000))
  seconds="$((tenths / 10)).$((tenths % 10))"
  summary=$(grep -E 'tests passed|tests failed' "$log" | tail -1)
  if [ "$rc" -eq 0 ]; then
    printf 'run %d of %d: %s s, passed (%s)\n' "$run" "$runs" "$seconds" "$summary"
  else
    failed=1
    printf 'run %d of %d: %s s, FAILED (%s)\n' "$run" "$runs" "$seconds" "$summary"
    sed -n '/The following tests FAILED/,$p' "$log"
    cp "$log" "$dir/Testing/test-loaded-run$run.log" && echo "  whole output: $dir/Testing/test-loaded-run$run.log"
  fi
done
exit "$failed"
