#!/usr/bin/env bash
# End to end, as a person would: the real OrvoNew under Xvfb with openbox. Start it, look at
# the first frame, click somewhere walkable and watch the character go, hold the right button
# for ice balls, switch to a window and back with Alt+Enter, and quit with Esc; then replay
# the session's recording headless.
set -euo pipefail
build=${1:-build}
shots=${2:-$build/e2e}
mkdir -p "$shots"
work=$(mktemp -d)
. "$(dirname "$0")/desktop.sh"
cleanup() {
  stop_game
  [ -n "${other_pid:-}" ] && kill "$other_pid" 2>/dev/null || true
  stop_desktop
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "e2e: $*"; exit 1; }

start_desktop 800x600
display=$DISPLAY_NAME
export DISPLAY=$display

shot() { import -window root "$shots/$1.png"; }
# Pixels that differ between two shots inside a box WxH+X+Y.
changed() {
  convert "$shots/$1.png" -crop "$3" +repage "$work/a.png"
  convert "$shots/$2.png" -crop "$3" +repage "$work/b.png"
  compare -metric AE -fuzz 4% "$work/a.png" "$work/b.png" null: 2>&1 || true
}

# Another window on the desktop, for Alt+Tab to go to.
xmessage -geometry 300x80+20+20 "another program" >/dev/null 2>&1 &
other_pid=$!

# As a person starts it: no video driver asked for, so the program finds the X display itself.
# The session is recorded, to be replayed headless at the end.
(cd "$build" && unset SDL_VIDEODRIVER && SDL_AUDIODRIVER=dummy exec ./OrvoNew --record "$work/session.orvorec") \
  >"$work/out.txt" 2>&1 &
game_pid=$!
sleep 3
kill -0 "$game_pid" 2>/dev/null || { cat "$work/out.txt"; fail "the program did not stay up"; }
xdotool mousemove 400 300
sleep 1
shot 1-start

# The first frame: the town fills the screen (many colours) and the readout is in the corner.
colours=$(convert "$shots/1-start.png" -format "%k" info:)
[ "$colours" -gt 150 ] || fail "the first frame shows only $colours colours"
pink=$(convert "$shots/1-start.png" -crop 80x20+0+0 +repage -fuzz 12% -fill black +opaque "rgb(255,50,100)" -format "%[fx:mean*w*h>0?1:0]" info:)
[ "$pink" = 1 ] || fail "no frame-rate readout"

# The character stands at world (1500, 1400), drawn near screen (364, 324). Tap on the open
# grass below it as a touchpad does: the press and the release arrive at once, between two
# of the frames that poll the button.
xdotool mousemove 290 400 click 1
sleep 2
xdotool mousemove 400 300
sleep 0.5
shot 2-walked
moved=$(changed 1-start 2-walked 120x120+304+244)
arrived=$(changed 1-start 2-walked 120x120+230+320)
echo "e2e: after the click $moved pixels changed at the start and $arrived at the target"
[ "$moved" -gt 200 ] && [ "$arrived" -gt 200 ] || fail "the character did not walk to the click"

# Hold the right button: ice balls fly toward the cursor. Frames come on the display's
# refresh, so give them about 60 frames to cross the screen.
xdotool mousemove 700 150 mousedown 3
sleep 1
shot 3-throwing
# Alt+Tab away with the button still held, let it go over the other program, and come back
# after 3 s: no frames run meanwhile, and the button is up when the game is back.
xdotool key alt+Tab
sleep 0.5
xdotool mouseup 3
sleep 2.5
xdotool key alt+Tab
sleep 1
balls=$(changed 2-walked 3-throwing 300x200+440+100)
echo "e2e: $balls pixels changed on the way of the ice balls"
[ "$balls" -gt 100 ] || fail "no ice balls to be seen"

# Alt+Enter: a framed window showing the same world (on this 800 x 600 screen smaller than
# the picture, so that its frame fits too); again: full screen.
xdotool key alt+Return
sleep 2
xwininfo -name OrvoNew >"$work/win.txt" || fail "no window after Alt+Enter"
w=$(awk '/^  Width:/ {print $2}' "$work/win.txt")
h=$(awk '/^  Height:/ {print $2}' "$work/win.txt")
[ "$w" -lt 800 ] && [ $((w * 3)) -ge $((h * 4 - 4)) ] && [ $((w * 3)) -le $((h * 4 + 4)) ] ||
  fail "the window's client area is ${w}x${h}, not smaller than 800x600 with its aspect"
shot 4-window
xdotool key alt+Return
sleep 2
shot 5-fullscreen-again

# Waits up to $1 tenths of a second for the program to end; sets status to its exit status,
# or fails with $2 when it is still running.
await_exit() {
  for _ in $(seq "$1"); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then fail "$2"; fi
  status=0
  wait "$game_pid" || status=$?
  game_pid=
}

# Esc ends the program with status 0 within a second.
xdotool key Escape
await_exit 10 "still running a second after Esc"
[ "$status" = 0 ] || { cat "$work/out.txt"; fail "exit status $status"; }

# The recording of all that, replayed headless, ends in the state the session ended in; its
# last frame is kept beside the screenshots for a look.
recorded=$(grep '^frame ' "$work/out.txt") || { cat "$work/out.txt"; fail "no end-state line after the recording"; }
(cd "$build" && ./OrvoNew --replay "$work/session.orvorec" --headless --shots "$work/replayed") \
  >"$work/replay.txt" 2>&1 || { cat "$work/replay.txt"; fail "the replay failed"; }
[ "$(cat "$work/replay.txt")" = "$recorded" ] ||
  fail "the replay ended with '$(cat "$work/replay.txt")', the session with '$recorded'"
echo "e2e: $(stat -c %s "$work/session.orvorec") bytes of recording replayed to: $recorded"
# What the recording says of the time away: the window went inactive and came back before the
# same frame, and no frame after it read the right button down.
python3 "$(dirname "$0")/recording-events.py" --runs "$work/session.orvorec" >"$work/events.txt"
away=$(awk '$1 == "frame" && $3 == "inactive" { print $2; exit }' "$work/events.txt")
back=$(awk '$1 == "frame" && $3 == "active" { print $2; exit }' "$work/events.txt")
[ -n "$away" ] && [ -n "$back" ] || { cat "$work/events.txt"; fail "Alt+Tab did not take the focus away and back"; }
[ "$away" = "$back" ] || fail "$((back - away)) frames ran while the full screen was away"
held=$(awk -v back="$back" '$1 == "frames" && $3 == "cursor" { split($2, r, "-");
  if (r[2] >= back && int($7 / 2) % 2 == 1) print $2 }' "$work/events.txt")
[ -z "$held" ] || fail "the right button let go while away was still held in frames $held"
echo "e2e: Alt+Tab away for 3 s and back before frame $back, with the button let go"
# Nothing in the session touched a screen edge: neither Alt+Tab nor Alt+Enter may have
# scrolled the view.
case "$recorded" in
*"view (1600, 1400)"*) ;;
*) fail "the view moved without the pointer at an edge: $recorded" ;;
esac
cp "$work"/replayed/frame-*.png "$shots/6-replayed-last.png"

# Paced frames: by default the game keeps its own clock of 60 frames a second, not as fast as
# it can draw.
(cd "$build" && unset SDL_VIDEODRIVER && SDL_AUDIODRIVER=dummy exec ./OrvoNew --frames 300 --stats) \
  >"$work/stats.txt" 2>&1 || { cat "$work/stats.txt"; fail "the measured run failed"; }
fps=$(sed -n 's|^OrvoNew: [0-9]* frames, \([0-9.]*\) frames/s.*|\1|p' "$work/stats.txt")
echo "e2e: ${fps:-no} frames a second by default"
[ -n "$fps" ] && awk -v f="$fps" 'BEGIN { exit !(f >= 50 && f <= 70) }' ||
  { cat "$work/stats.txt"; fail "the default frame rate is not between 50 and 70 frames a second"; }

# No display at all (DISPLAY unset, as over ssh): one line and status 1 at once.
started=$(date +%s%N)
status=0
(cd "$build" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 5 ./OrvoNew) >"$work/nodisplay.txt" 2>&1 || status=$?
took=$((($(date +%s%N) - started) / 1000000))
echo "e2e: without a display it ended in $took ms with status $status"
[ "$status" = 1 ] || { cat "$work/nodisplay.txt"; fail "exit status $status without a display"; }
[ "$took" -lt 1000 ] || fail "it took $took ms to end without a display"
grep -q "OrvoNew: no display found (DISPLAY is not set)" "$work/nodisplay.txt" ||
  { cat "$work/nodisplay.txt"; fail "no word on standard error without a display"; }

# A damaged map: the box with the runtime's text, then the end, with status 1 and the file
# named on standard error.
damaged=$work/damaged
mkdir -p "$damaged"
cp "$build/OrvoNew" "$build/Byul.Dat" "$build/Title.MID" "$build/ice_ball.bmp" "$damaged/"
head -c 1000 "$build/Parola.HMp" >"$damaged/Parola.HMp"
(cd "$damaged" && unset SDL_VIDEODRIVER && SDL_AUDIODRIVER=dummy exec ./OrvoNew) >"$work/damaged.txt" 2>&1 &
game_pid=$!
sleep 3
shot 6-damaged-map-box
# The box takes Return; press it until the program has gone (the focus may need a moment).
for _ in $(seq 10); do
  kill -0 "$game_pid" 2>/dev/null || break
  xdotool key Return
  sleep 0.5
done
await_exit 30 "still running after its box for a damaged map"
[ "$status" = 1 ] || { cat "$work/damaged.txt"; fail "exit status $status after the box for a damaged map"; }
grep -q "Parola.HMp: Read beyond end of file" "$work/damaged.txt" ||
  { cat "$work/damaged.txt"; fail "the damaged map is not named on standard error"; }
echo "e2e: a damaged map ended after its box with status 1"

# When the display goes away (the X server stops, the session ends) the program ends too,
# with status 1 and a word on standard error, instead of lingering.
(cd "$build" && unset SDL_VIDEODRIVER && SDL_AUDIODRIVER=dummy exec ./OrvoNew) >"$work/lost.txt" 2>&1 &
game_pid=$!
sleep 3
kill -0 "$game_pid" 2>/dev/null || { cat "$work/lost.txt"; fail "the program did not stay up the second time"; }
kill "$wm_pid" "$x_pid" 2>/dev/null || true
wm_pid= x_pid=
await_exit 30 "still running 3 s after its display went away"
[ "$status" = 1 ] || { cat "$work/lost.txt"; fail "exit status $status after the display went away"; }
grep -q "connection to the display was lost" "$work/lost.txt" || fail "no word on standard error when the display went away"
echo "e2e: the program ended when its display went away"

# Started from another folder, on a new desktop: the tune, the map and the archive are found
# beside the program, so nothing is said about them.
start_desktop 800x600
export DISPLAY=$DISPLAY_NAME
program=$(cd "$build" && pwd)/OrvoNew
status=0
(cd "$work" && unset SDL_VIDEODRIVER && SDL_AUDIODRIVER=dummy timeout 20 "$program" --frames 120) \
  >"$work/elsewhere.txt" 2>&1 || status=$?
[ "$status" = 0 ] || { cat "$work/elsewhere.txt"; fail "exit status $status started from another folder"; }
! grep -E "Title\.MID|Parola\.HMp|Byul\.Dat" "$work/elsewhere.txt" ||
  fail "started from another folder it could not find its data"
echo "e2e: started from another folder it played with its tune"
echo "e2e: passed (screenshots in $shots)"
