#!/usr/bin/env bash
# Runs the on-screen check under Xvfb with openbox: the display comes up in a window, a frame
# with a tile sheet and the frame-rate text is presented, and a screenshot of the screen must
# show the back buffer at the client area the window layer reported.
set -euo pipefail
build=${1:-build}
check="$build/orvo_screen_check"
work=$(mktemp -d)
. "$(dirname "$0")/desktop.sh"
cleanup() {
  # SDL turns SIGTERM into a quit event; give the program a moment, then make sure it is
  # gone before its X server goes.
  if [ -n "${check_pid:-}" ]; then
    kill "$check_pid" 2>/dev/null || true
    for _ in $(seq 20); do kill -0 "$check_pid" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$check_pid" 2>/dev/null || true
  fi
  stop_desktop
  rm -rf "$work"
}
trap cleanup EXIT

start_desktop 1024x768
display=$DISPLAY_NAME

DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$check" "$work/expected.ppm" 25 >"$work/out.txt" 2>"$work/err.txt" &
check_pid=$!
for _ in $(seq 100); do grep -q ready "$work/out.txt" 2>/dev/null && break; sleep 0.1; done
if ! grep -q ready "$work/out.txt"; then
  echo "screen check: the program did not come up"; cat "$work/err.txt"; exit 1
fi
read -r _ ox oy bpp <"$work/out.txt"
sleep 0.5

# Where the X server really put the client area.
geometry=$(DISPLAY=$display xwininfo -name "OrvoNew screen check")
ax=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
ay=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
if [ "$ax" != "$ox" ] || [ "$ay" != "$oy" ]; then
  echo "screen check: the layer reports the client area at ($ox, $oy), the X server has it at ($ax, $ay)"; exit 1
fi

DISPLAY=$display import -window root "$work/screen.png"
convert "$work/screen.png" -crop "800x600+$ax+$ay" +repage "$work/client.png"
# Count the pixels that differ by more than a small tolerance (none should). The readout's
# digits change from frame to frame, so its corner is checked on its own below.
convert "$work/client.png" -crop 800x576+0+24 +repage "$work/client-body.png"
convert "$work/expected.ppm" -crop 800x576+0+24 +repage "$work/expected-body.png"
diff=$(compare -metric AE -fuzz 3% "$work/client-body.png" "$work/expected-body.png" null: 2>&1 || true)
echo "screen check: client area at ($ax, $ay), $bpp bytes per pixel, $diff differing pixels"
if ! [[ "$diff" =~ ^[0-9]+$ ]] || [ "$diff" -gt 0 ]; then
  cp "$work/client.png" "${TMPDIR:-/tmp}/screen-check-client.png" 2>/dev/null || true
  echo "screen check: the window does not show the presented frame"; exit 1
fi
# The frame-rate text (pink on white) must be in the top-left corner of what was presented.
pink=$(convert "$work/client.png" -crop 80x20+0+0 +repage -fuzz 12% -fill black +opaque "rgb(255,50,100)" -format "%[fx:mean*w*h>0?1:0]" info:)
if [ "$pink" != "1" ]; then
  echo "screen check: no frame-rate text in the top-left corner"; exit 1
fi
echo "screen check: passed"
