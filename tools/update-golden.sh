#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Rewrites the golden runs' manifests (tests/golden/*/manifest.txt) from what build/prallino
# writes now: for a deliberate change of behaviour, which then shows in the diff of the
# manifests. Each scenario runs as the golden test runs it (tests/golden/README.md); its
# comment and option lines are kept, its exit line and digests written anew.
#   tools/update-golden.sh              every scenario
#   tools/update-golden.sh NAME ...     those scenarios only
#   --keep DIR                          keep each run's files in DIR/NAME (run/, stdout, stderr)
set -euo pipefail
cd "$(dirname "$0")/.."
keep=""
if [ "${1:-}" = "--keep" ]; then
  keep=$(realpath -m "${2:?--keep needs a folder}")
  shift 2
fi
program=${PRALLINO_BIN:-build/prallino}
if [ ! -x "$program" ]; then
  echo "update-golden: $program is not built (cmake --build build --target prallino)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The title shows the date of the program's own file: a copy of it dated 1991-03-05 12:00 UTC.
cp "$program" "$work/prallino"
touch -d @668174400 "$work/prallino"

if [ $# -gt 0 ]; then
  scenarios=("$@")
else
  scenarios=()
  for manifest in tests/golden/*/manifest.txt; do scenarios+=("$(basename "$(dirname "$manifest")")"); done
fi

for name in "${scenarios[@]}"; do
  folder=tests/golden/$name
  manifest=$folder/manifest.txt
  if [ ! -f "$manifest" ]; then
    echo "update-golden: $manifest is missing (write its option lines first)" >&2
    exit 1
  fi
  # The options, one a line: "option NAME" or "option NAME VALUE" (the value is the rest of the line).
  args=()
  inputs=()
  while IFS= read -r line; do
    case $line in
      option\ *)
        rest=${line#option }
        option=${rest%% *}
        args+=("$option")
        if [ "$rest" != "$option" ]; then
          args+=("${rest#* }")
          case $option in --script | --replay) inputs+=("${rest#* }") ;; esac
        fi
        ;;
    esac
  done <"$manifest"

  out=$work/runs/$name
  run=$out/run
  mkdir -p "$run"
  for file in "$folder"/*; do
    [ "$(basename "$file")" = manifest.txt ] || cp "$file" "$run/"
  done
  start=$(date +%s%N)
  code=0
  (cd "$run" && exec "$work/prallino" --headless "${args[@]}" --trace trace.jsonl --sound-log sound.log --shots . \
    >"$out/stdout" 2>"$out/stderr") || code=$?
  milliseconds=$((($(date +%s%N) - start) / 1000000))

  {
    grep -E '^(#|option )' "$manifest" || true
    echo "exit $code"
    (
      cd "$run"
      # Files in folders by their path inside the run's folder (kept/PRALLINO.RES).
      find . -type f -printf '%P\n' | while IFS= read -r file; do
        skip=0
        for input in "${inputs[@]}"; do [ "$file" = "$input" ] && skip=1; done
        [ $skip -eq 1 ] || sha256sum "$file"
      done
      cd "$out" && sha256sum stdout stderr
    ) | LC_ALL=C sort -k 2
  } >"$work/manifest.txt"
  mv "$work/manifest.txt" "$manifest"
  if [ -n "$keep" ]; then
    mkdir -p "$keep"
    rm -rf "${keep:?}/$name"
    mv "$out" "$keep/$name"
  fi
  printf '%-22s exit %3d  %2d files  %5d ms\n' "$name" "$code" "$(grep -c '^[0-9a-f]\{64\}  ' "$manifest")" "$milliseconds"
done
