#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds every fuzz target of tests/fuzz with clang and libFuzzer in build-fuzz/ and runs
# each for a bounded time (FUZZ_SECONDS, default 30) on a copy of its seed corpus, then
# prints its figures: inputs run, inputs per second, peak memory. A crash, a sanitizer
# report or a failed check of a target fails the run; its input is kept as
# build-fuzz/fuzz-<name>/crash-* (run the target on that file to see it again).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"

# clang, and the runtime with libFuzzer and the sanitizers where it is a package of its own.
tools/install-deps.sh clang
major="$(clang++ -dumpversion | cut -d. -f1)"
if apt-cache show "libclang-rt-$major-dev" >/dev/null 2>&1; then tools/install-deps.sh "libclang-rt-$major-dev"; fi

dir="$PWD/build-fuzz"
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRALLINO_FUZZ=ON \
  -DPRALLINO_TESTS=OFF -DPRALLINO_BENCH=OFF -DPRALLINO_SDL=OFF -DPRALLINO_WERROR=ON >/dev/null
cmake --build "$dir" -j"$(nproc)" --target fuzz_targets

for source in tests/fuzz/*_fuzz.cpp; do
  name="$(basename "$source" .cpp)"
  work="$dir/fuzz-$name"
  rm -rf "$work"
  mkdir -p "$work/corpus"
  if [ -d "tests/fuzz/${name%_fuzz}_corpus" ]; then cp -r "tests/fuzz/${name%_fuzz}_corpus/." "$work/corpus/"; fi
  seeds="$(find "$work/corpus" -type f | wc -l)"
  # Absolute paths: a target may change its current folder when it starts.
  if ! "$dir/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
       -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" >"$work/log.txt" 2>&1; then
    tail -n 60 "$work/log.txt"
    echo "fuzz: $name FAILED; the input is in $work/"
    exit 1
  fi
  figure() { sed -n "s/^stat::$1: *//p" "$work/log.txt" | tail -n 1; }
  echo "fuzz: $name: $(figure number_of_executed_units) inputs in ${seconds} s" \
       "($(figure average_exec_per_sec)/s), peak RSS $(figure peak_rss_mb) MB," \
       "corpus $seeds seeds + $(figure new_units_added) new"
done
