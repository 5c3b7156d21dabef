# Sourced by the scripts that run the game on a screen: start_desktop SIZE starts Xvfb of
# that size (say 800x600) on a free-looking display number with openbox on it, and sets
# DISPLAY_NAME, x_pid and wm_pid; start_desktop SIZE bare leaves the window manager out, as
# a bare X server (a kiosk, a game console session) has none. stop_desktop ends both, and
# stop_game the game started as $game_pid.
start_desktop() {
  # A number no other X server holds (checks run side by side): one taken makes Xvfb give
  # up, and the check would drive the other server's windows.
  local n
  for _ in $(seq 100); do
    n=$((140 + RANDOM % 100))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  DISPLAY_NAME=:$n
  Xvfb "$DISPLAY_NAME" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  x_pid=$!
  for _ in $(seq 50); do
    kill -0 "$x_pid" 2>/dev/null || { echo "desktop: Xvfb did not start on $DISPLAY_NAME"; return 1; }
    xdpyinfo -display "$DISPLAY_NAME" >/dev/null 2>&1 && break
    sleep 0.1
  done
  wm_pid=
  if [ "${2:-}" != bare ]; then
    DISPLAY=$DISPLAY_NAME openbox >/dev/null 2>&1 &
    wm_pid=$!
    sleep 1
  fi
}

stop_desktop() {
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
}

# Ends the game started as $game_pid, if any, before its X server goes: SDL turns SIGTERM
# into a quit event, so it gets a moment before it is killed.
stop_game() {
  if [ -n "${game_pid:-}" ]; then
    kill "$game_pid" 2>/dev/null || true
    for _ in $(seq 20); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
  fi
}
