#!/usr/bin/env bash
# Plays the golden sessions by hand, as a person would, under Xvfb with openbox and xdotool,
# and keeps each one's recording in tests/fixtures/replays/ with the end-state line it ended on. Run it only to make the
# recordings anew (after a change that makes the old ones play differently); then run
# scripts/update-golden.sh and look at the new frames before committing them.
#   scripts/record-replays.sh [build-dir] [session ...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
shift || true
out=tests/fixtures/replays
sessions=("$@")
[ ${#sessions[@]} -gt 0 ] || sessions=(walk throw blocked edges toggle interior)

. scripts/desktop.sh
log=$(mktemp)
cleanup() {
  rm -f "$log"
  stop_desktop
}
trap cleanup EXIT
start_desktop 800x600
display=$DISPLAY_NAME
export DISPLAY=$display

# A click as a hand makes it: the game polls the buttons once a frame.
click() { xdotool mousemove "$1" "$2" mousedown "${3:-1}"; sleep 0.15; xdotool mouseup "${3:-1}"; }
hold() { xdotool mousemove "$1" "$2" mousedown 3; sleep "$3"; xdotool mouseup 3; }

walk() {      # across the green to the well and back
  click 230 440; sleep 2.2
  click 340 280; sleep 2.2
}
throw() {     # ice balls up-right, up-left, down and left
  hold 700 150 0.5; hold 120 160 0.5; hold 400 560 0.5; hold 60 330 0.5
  xdotool mousemove 400 300; sleep 1
}
blocked() {   # into the river bank, then the opened house's wall
  click 340 570; sleep 3.5
  click 200 330; sleep 3
}
edges() {     # every edge in turn, then a corner
  xdotool mousemove 400 0; sleep 0.6
  xdotool mousemove 799 300; sleep 0.6
  xdotool mousemove 400 599; sleep 0.6
  xdotool mousemove 0 300; sleep 0.6
  xdotool mousemove 799 599; sleep 0.6
  xdotool mousemove 400 300; sleep 0.3
}
toggle() {    # to a window and back while ice balls fly
  xdotool mousemove 650 200 mousedown 3; sleep 0.4
  xdotool key alt+Return; sleep 1.2
  xdotool key alt+Return; sleep 0.8
  xdotool mouseup 3; sleep 0.8
}
interior() {  # the opened house in the middle of the screen, its fire burning
  xdotool mousemove 0 0; sleep 0.35
  xdotool mousemove 400 300; sleep 3
}

for name in "${sessions[@]}"; do
  declare -F "$name" >/dev/null || { echo "record-replays: no session '$name'"; exit 2; }
  xdotool mousemove 400 300
  (cd "$build" && unset SDL_VIDEODRIVER && SDL_AUDIODRIVER=dummy exec ./OrvoNew --record "$root/$out/$name.orvorec") \
    >"$log" 2>&1 &
  game=$!
  sleep 1.5
  "$name"
  xdotool key Escape
  wait "$game"
  # The line the recording ended with: its replay must end with the same.
  grep '^frame ' "$log" >"$root/$out/$name.end"
  echo "$name: $(cat "$root/$out/$name.end")"
done
