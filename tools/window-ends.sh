#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Plays N short games to their normal end in a real window on Xvfb, with the keys sent by
# xdotool as a player types them, and counts the clean ends: exit code 0 and no X error on
# standard error. The runs take turns at four ways of playing: keyboard only, with F12
# (screenshots, the last one on the list just before the end), with the mouse captured
# (the mouse question answered with j), and with the mouse captured and F12.
# Usage: tools/window-ends.sh [N] [JOBS] [BUSY]
#   N runs (default 200), JOBS at a time (default 4), each on an Xvfb of its own, while BUSY
#   busy loops (default 0) load the machine; a loaded machine is where the X server falls
#   behind the program, so that is where faults in the order of X requests show.
# The program is build/prallino (PRALLINO_BINARY to use another). Each run has a scratch
# folder of its own; those of failed runs are kept and named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-200}"
jobs="${2:-4}"
busy="${3:-0}"
binary="$(realpath "${PRALLINO_BINARY:-build/prallino}")"
[ -x "$binary" ] || { echo "window-ends: no program at $binary (build it first)" >&2; exit 1; }
if ! command -v xdotool >/dev/null || ! command -v Xvfb >/dev/null; then tools/install-deps.sh xdotool xvfb; fi
work="$(mktemp -d /tmp/window-ends.XXXXXX)"
variants=(keys f12 mouse mouse-f12)

# The pause between two of the player's steps.
step() { sleep 0.25; }

# A key or a move of the player's; a window that has gone already does not stop the run.
send() { xdotool "$@" 2>/dev/null || true; }

# One game to its end on the X server $DISPLAY in folder $1, played the way $2 names;
# prints the result line: the run's number, the way, the exit code, and "clean" or why not.
play() {
  local folder="$1" way="$2" number="$3"
  mkdir -p "$folder"
  # A run that hangs is stopped after a minute (exit code 137).
  (cd "$folder" && exec timeout -s KILL 60 env SDL_AUDIODRIVER=dummy "$binary" >out.txt 2>err.txt) &
  local pid=$!
  local window
  window="$(timeout 20 xdotool search --sync --onlyvisible --name '^PRALLINO$' 2>/dev/null | head -n 1 || true)"
  if [ -n "$window" ]; then
    send mousemove --window "$window" 200 200 windowfocus "$window"
    step
    local mouse=n
    case "$way" in mouse*) mouse=j ;; esac
    # The title, the mouse question, the sound question (its default), the name.
    for key in space "$mouse" Return; do send key "$key"; step; done
    send type --delay 60 Fenster; send key Return; step
    # The read error of a first run in this folder, the list, the speed menu's "  2 %" line.
    send key space; step
    send key space; step
    send key --delay 60 Down Down Down Down Down Down Return; step
    # The ball starts; a slow ball is still in play when Space ends the game.
    send key Return; step
    if [ "$mouse" = j ]; then send mousemove_relative -- 40 -30; step; send mousemove_relative -- -20 25; step; fi
    case "$way" in *f12) send key F12; step ;; esac
    send key space; step
    # "zurück zu DOS ?" yes, then the list; Return on it ends the run.
    send key j; step
    case "$way" in *f12) send key F12; sleep 0.05 ;; esac
    send key Return
  fi
  local code=0
  wait "$pid" || code=$?
  local verdict=clean
  if [ -z "$window" ]; then
    verdict="no window"
  elif grep -qiE 'X Error|Xlib|XIO|BadWindow|BadDrawable|Segmentation' "$folder/err.txt"; then
    verdict="X error on stderr"
  elif [ "$code" -eq 137 ]; then
    verdict="hung"
  elif [ "$code" -ne 0 ]; then
    verdict="exit $code"
  fi
  echo "$number $way $code $verdict"
}

# One X server and its share of the runs.
worker() {
  local index="$1" displayfile="$work/display-$1"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$displayfile" >/dev/null 2>&1 &
  local server=$!
  local waited=0
  while [ ! -s "$displayfile" ] && [ "$waited" -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  export DISPLAY=":$(tr -d '\n' <"$displayfile")"
  local number
  for ((number = index; number < runs; number += jobs)); do
    local folder="$work/run-$number"
    local result
    result="$(play "$folder" "${variants[number % ${#variants[@]}]}" "$number")"
    echo "$result" >>"$work/results"
    case "$result" in *clean) rm -rf "$folder" ;; esac
  done
  kill "$server"
  wait "$server" 2>/dev/null || true
}

loads=()
stop_loads() { if [ ${#loads[@]} -gt 0 ]; then kill "${loads[@]}" 2>/dev/null || true; fi; }
trap stop_loads EXIT
for ((index = 0; index < busy; index++)); do
  (while :; do :; done) &
  loads+=($!)
done

start=$SECONDS
workers=()
for ((index = 0; index < jobs; index++)); do
  worker "$index" &
  workers+=($!)
done
for pid in "${workers[@]}"; do wait "$pid"; done
stop_loads
loads=()

touch "$work/results"
clean="$(grep -c ' clean$' "$work/results" || true)"
for way in "${variants[@]}"; do
  echo "window-ends: $way: $(grep -c " $way .* clean$" "$work/results" || true) of $(grep -c " $way " "$work/results" || true) clean"
done
{ grep -v ' clean$' "$work/results" || true; } | sort -n | while read -r number way code verdict; do
  echo "window-ends: run $number ($way): $verdict; in $work/run-$number:"
  sed -n '1,6p' "$work/run-$number/err.txt" | sed 's/^/    /'
done
echo "window-ends: $clean of $runs ends clean in $((SECONDS - start)) s ($busy busy loops beside)"
[ "$clean" -eq "$runs" ] && rm -rf "$work"
[ "$clean" -eq "$runs" ]
