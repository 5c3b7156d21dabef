#!/usr/bin/env bash
# Plays the golden sessions by hand, as a person would, under Xvfb with openbox and xdotool,
# and keeps each one's recording in tests/fixtures/replays/ with the end-state line it ended on.
# Run it only to make the recordings anew (after a change that makes the old ones play
# differently); then run scripts/update-golden.sh and look at the new frames before committing
# them. A session that aims its keys at frames (aligned) is played until they land there.
#   scripts/record-replays.sh [build-dir] [session ...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
shift || true
out=tests/fixtures/replays
sessions=("$@")
[ ${#sessions[@]} -gt 0 ] || sessions=(walk throw blocked edges toggle interior aligned)
# The golden tests' frame interval, from the build files: the aligned session aims at it.
every=$(grep -rhoP --include=CMakeLists.txt --include='*.cmake' '^\s*set\(ORVO_GOLDEN_EVERY \K[0-9]+' \
  tests cmake CMakeLists.txt | head -n 1 || true)
[ -n "$every" ] || { echo "record-replays: no set(ORVO_GOLDEN_EVERY N) in the build files"; exit 2; }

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

# Sessions in `framed` aim keys at frames. No hand hits a frame, so they count from the moment
# the game's window was first seen (shown_at, in microseconds), at the game's 60 frames a
# second, and are played again until every key lands on the frame it was aimed at. lag is how
# far ahead of frame N's own time a key meant for it is sent, in tenths of a frame: the game's
# start after its window shows, xdotool's own time and half a frame to spare (about 3 under
# Xvfb), moved after each try by half what that try missed: a try lands a frame either way.
framed=" aligned "
shown_at=0
lag=30
aims=()
until_frame() {
  local due=$((shown_at + ($1 * 10 - lag) * 1000000 / 600)) now=${EPOCHREALTIME/./}
  [ "$due" -le "$now" ] || sleep "$(printf '%d.%06d' $(((due - now) / 1000000)) $(((due - now) % 1000000)))"
}
key_before() { # key_before N KEY: KEY reaches the game just before frame N
  until_frame "$1"
  xdotool key "$2"
  aims+=("$1")
}
aligned() {   # Alt+Enter just before two golden frames, in the view's far corner
  # The corner's grass and trees make small golden frames.
  xdotool mousemove 799 599; until_frame 80
  xdotool mousemove 400 300
  # To a window and back to full screen, the way back just before a golden frame: a replay
  # that applied the event a frame late would draw that frame at the window's 32 bits
  # instead of the full screen's 16.
  key_before $((every - 35)) alt+Return
  key_before "$every" alt+Return
  key_before $((2 * every - 35)) alt+Return
  key_before $((2 * every)) alt+Return
  until_frame $((2 * every + 15))
}

# The frames the recording's events came before, one a line.
event_frames() { python3 scripts/recording-events.py "$1" | sed -n 's/^frame \([0-9]*\) .*/\1/p'; }

for name in "${sessions[@]}"; do
  declare -F "$name" >/dev/null || { echo "record-replays: no session '$name'"; exit 2; }
  for _ in $(seq 10); do
    aims=()
    xdotool mousemove 400 300
    (cd "$build" && unset SDL_VIDEODRIVER && SDL_AUDIODRIVER=dummy exec ./OrvoNew --record "$root/$out/$name.orvorec") \
      >"$log" 2>&1 &
    game=$!
    if [[ $framed == *" $name "* ]]; then
      for _ in $(seq 1000); do
        xdotool search --onlyvisible --name OrvoNew >/dev/null 2>&1 && break
        sleep 0.01
      done
      shown_at=${EPOCHREALTIME/./}
    else
      sleep 1.5
    fi
    "$name"
    xdotool key Escape
    wait "$game"
    [ ${#aims[@]} -gt 0 ] || break
    mapfile -t landed < <(event_frames "$root/$out/$name.orvorec")
    [ "${landed[*]}" != "${aims[*]}" ] || break
    echo "$name: keys meant for frames ${aims[*]} came before ${landed[*]:-none}; again"
    [ ${#landed[@]} -eq ${#aims[@]} ] || continue
    missed=0
    for i in "${!aims[@]}"; do missed=$((missed + landed[i] - aims[i])); done
    lag=$((lag + missed * 5 / ${#aims[@]}))
  done
  [ ${#aims[@]} -eq 0 ] || [ "${landed[*]}" = "${aims[*]}" ] ||
    { echo "record-replays: $name missed its frames in every try"; exit 1; }
  # The line the recording ended with: its replay must end with the same.
  grep '^frame ' "$log" >"$root/$out/$name.end"
  echo "$name: $(cat "$root/$out/$name.end")"
done
