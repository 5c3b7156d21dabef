#!/usr/bin/env bash
# The window and the pointer on the screens players have, under Xvfb: on 1920 x 1080 the
# cursor is read right from the first frame (the view does not scroll by itself), five
# Alt+Enter round trips leave the view and the window where they were, and the window is
# centred; on 800 x 600 the window, frame and all, fits on the screen; on 3840 x 2160 it is
# three times the picture's size (or as many times as --scale says) and a click on the
# ground walks the character; and on a bare X server without a window manager full screen
# covers the screen and takes clicks.
set -euo pipefail
build=${1:-build}
shots=${2:-$build/window-check}
mkdir -p "$shots"
work=$(mktemp -d)
. "$(dirname "$0")/desktop.sh"

end_desktop() {
  stop_game
  stop_desktop
  [ -n "${x_pid:-}" ] && wait "$x_pid" 2>/dev/null || true
  x_pid= wm_pid=
}
cleanup() {
  end_desktop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window check: $*"
  [ -f "$work/out.txt" ] && cat "$work/out.txt"
  exit 1
}

# desktop SIZE [bare]: a new X server of that size, the pointer in its middle.
desktop() {
  end_desktop
  start_desktop "$@"
  export DISPLAY=$DISPLAY_NAME
  screen_w=${1%x*} screen_h=${1#*x}
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
}
# start_game ARGS...: the program as a person starts it, given a moment to come up.
start_game() {
  (cd "$build" && unset SDL_VIDEODRIVER && SDL_AUDIODRIVER=dummy exec ./OrvoNew "$@") >"$work/out.txt" 2>&1 &
  game_pid=$!
  sleep 3
  kill -0 "$game_pid" 2>/dev/null || fail "the program did not stay up"
}

# The client area (x y w h) and the window manager's frame around it (left right top bottom).
client() { xwininfo -name OrvoNew | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
  /^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print x, y, w, h}'; }
frame() { xprop -name OrvoNew _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,//g'; }

# The picture as the player sees it, taken back to its 800 x 600 pixels: the letterboxed box
# inside the client area (the whole screen in full screen).
shot() {
  local x=$1 y=$2 w=$3 h=$4 name=$5 bw bh
  bw=$w bh=$((600 * w / 800))
  if [ "$bh" -gt "$h" ]; then bh=$h bw=$((800 * h / 600)); fi
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "${bw}x${bh}+$((x + (w - bw) / 2))+$((y + (h - bh) / 2))" +repage \
    -sample 800x600! "$shots/$name.png"
}
fullscreen_shot() { shot 0 0 "$screen_w" "$screen_h" "$1"; }
# Where logical point (lx, ly) of the picture shows on the screen, for a picture shown in
# the box of x y w h.
screen_point() {
  local x=$1 y=$2 w=$3 h=$4 lx=$5 ly=$6 bw bh
  bw=$w bh=$((600 * w / 800))
  if [ "$bh" -gt "$h" ]; then bh=$h bw=$((800 * h / 600)); fi
  echo $((x + (w - bw) / 2 + (2 * lx + 1) * bw / 1600)) $((y + (h - bh) / 2 + (2 * ly + 1) * bh / 1200))
}
# Pixels that differ between two pictures inside a box WxH+X+Y, with the frame-rate readout,
# the character (its ice ball circles it) and the cursor arrow at logical (ax, ay) blacked out.
changed() {
  local mask="rectangle 0,0 100,24 rectangle 290,220 440,360 rectangle $(($4 - 8)),$(($5 - 8)) $(($4 + 30)),$(($5 + 36))"
  convert "$shots/$1.png" -fill black -draw "$mask" -crop "$3" +repage "$work/a.png"
  convert "$shots/$2.png" -fill black -draw "$mask" -crop "$3" +repage "$work/b.png"
  compare -metric AE -fuzz 4% "$work/a.png" "$work/b.png" null: 2>&1 || true
}
# Pixels that differ inside a box only.
changed_in() {
  convert "$shots/$1.png" -crop "$3" +repage "$work/a.png"
  convert "$shots/$2.png" -crop "$3" +repage "$work/b.png"
  compare -metric AE -fuzz 4% "$work/a.png" "$work/b.png" null: 2>&1 || true
}
# The character walks when the ground at logical (290, 400) is clicked (it stands near
# (364, 324)): picture changes where it stood and where it went, as in the end-to-end check.
# $1..$4: the box the picture is shown in; $5: a name for the shots.
click_walks() {
  local x=$1 y=$2 w=$3 h=$4 name=$5 moved arrived
  shot "$x" "$y" "$w" "$h" "$name-before"
  # shellcheck disable=SC2046
  xdotool mousemove $(screen_point "$x" "$y" "$w" "$h" 290 400) mousedown 1
  sleep 0.2
  xdotool mouseup 1
  sleep 2
  # shellcheck disable=SC2046
  xdotool mousemove $(screen_point "$x" "$y" "$w" "$h" 600 150)
  sleep 0.5
  shot "$x" "$y" "$w" "$h" "$name-after"
  moved=$(changed_in "$name-before" "$name-after" 120x120+304+244)
  arrived=$(changed_in "$name-before" "$name-after" 120x120+230+320)
  echo "window check: $name: after the click $moved pixels changed where the character stood, $arrived where it went"
  [ "$moved" -gt 200 ] && [ "$arrived" -gt 200 ] || fail "$name: the character did not walk to the click"
}
# Fails unless the window with its frame is centred in the screen (to a pixel) and on it.
centred() {
  local x y w h l r t b
  read -r x y w h <<<"$(client)"
  read -r l r t b <<<"$(frame)"
  local left=$((x - l)) right=$((screen_w - x - w - r)) top=$((y - t)) bottom=$((screen_h - y - h - b))
  echo "window check: ${screen_w}x$screen_h: client area ${w}x$h at ($x, $y), frame $l $r $t $b:" \
    "$left, $right px left and right, $top, $bottom above and below"
  [ "$left" -ge 0 ] && [ "$right" -ge 0 ] && [ "$top" -ge 0 ] && [ "$bottom" -ge 0 ] || fail "the window is not wholly on the screen"
  [ $((left - right)) -ge -1 ] && [ $((left - right)) -le 1 ] && [ $((top - bottom)) -ge -1 ] &&
    [ $((top - bottom)) -le 1 ] || fail "the window is not centred"
}

# ---- 1024 x 768: the cursor from the first frame
# The pointer in the middle of the screen before the program starts, and not moved: the
# picture's point (400, 300), just right of the character. The window is first made, and
# the pointer enters it, before full screen moves it: SDL keeps that first spot.
desktop 1024x768
start_game
fullscreen_shot 1-start
sleep 1
fullscreen_shot 2-second-later
drift=$(changed 1-start 2-second-later 800x600+0+0 400 300)
echo "window check: a second after the start $drift pixels of the view changed"
[ "$drift" -lt 2000 ] || fail "the view moves by itself at the start"
# A small move there and back: SDL has seen the pointer now. The arrow (below and right of
# its tip) is where it was drawn from the first frame.
xdotool mousemove_relative -- 40 30
sleep 0.3
xdotool mousemove_relative -- -40 -30
sleep 0.5
fullscreen_shot 3-moved-back
arrow=$(changed_in 1-start 3-moved-back 36x36+399+299)
echo "window check: the arrow at the start and after the pointer moved differs in $arrow pixels"
[ "$arrow" -lt 30 ] || fail "the cursor was read elsewhere than the pointer at the start"

# ---- 1920 x 1080: Alt+Enter round trips, the window's place
desktop 1920x1080
start_game
fullscreen_shot 3-start-1920
# Five round trips without touching the mouse: the window comes back to one place, and the
# view is where it was (the pointer stays on the same point of the picture).
places=()
for trip in 1 2 3 4 5; do
  xdotool key alt+Return
  sleep 1
  places+=("$(client)")
  xdotool key alt+Return
  sleep 1
done
fullscreen_shot 4-after-round-trips
echo "window check: the window after each Alt+Enter: ${places[*]/%/;}"
for p in "${places[@]}"; do [ "$p" = "${places[0]}" ] || fail "the window moved between round trips: ${places[*]}"; done
moved=$(changed 3-start-1920 4-after-round-trips 800x600+0+0 400 300)
echo "window check: after five round trips $moved pixels of the view changed"
[ "$moved" -lt 2000 ] || fail "the view moved over the round trips"
xdotool key alt+Return
sleep 1
centred
read -r x y w h <<<"$(client)"
[ "$w" = 800 ] && [ "$h" = 600 ] || fail "the window on 1920 x 1080 is ${w}x$h, not 800x600"
shot "$x" "$y" "$w" "$h" 5-window
end_desktop

# ---- 800 x 600: the window is smaller than the picture, and wholly on the screen
desktop 800x600
start_game --window
centred
read -r x y w h <<<"$(client)"
[ "$w" -lt 800 ] && [ $((w * 3)) -ge $((h * 4 - 4)) ] && [ $((w * 3)) -le $((h * 4 + 4)) ] ||
  fail "the window on 800 x 600 is ${w}x$h, not smaller with the picture's aspect"
shot "$x" "$y" "$w" "$h" 6-small-screen
end_desktop

# ---- 3840 x 2160: three times the picture, clicks through the scaled window; --scale 2
desktop 3840x2160
start_game --window
centred
read -r x y w h <<<"$(client)"
[ "$w" = 2400 ] && [ "$h" = 1800 ] || fail "the window on 3840 x 2160 is ${w}x$h, not 2400x1800"
click_walks "$x" "$y" "$w" "$h" 7-scaled-3
stop_game
start_game --window --scale 2
read -r x y w h <<<"$(client)"
echo "window check: --scale 2 on 3840 x 2160: client area ${w}x$h"
[ "$w" = 1600 ] && [ "$h" = 1200 ] || fail "--scale 2 gave a ${w}x$h window, not 1600x1200"
end_desktop

# ---- No window manager: full screen still covers the screen and takes clicks
desktop 1024x768 bare
start_game
read -r x y w h <<<"$(client)"
echo "window check: without a window manager the full-screen window is ${w}x$h at ($x, $y)"
[ "$x" = 0 ] && [ "$y" = 0 ] && [ "$w" = 1024 ] && [ "$h" = 768 ] || fail "full screen does not cover the screen"
click_walks 0 0 1024 768 8-no-window-manager
end_desktop
echo "window check: passed (screenshots in $shots)"
