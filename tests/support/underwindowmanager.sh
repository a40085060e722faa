#!/usr/bin/env bash
# underwindowmanager.sh WIDTHxHEIGHT COMMAND... : runs COMMAND on a screen of
# its own, as users run the program: an X server (Xvfb) on the first free
# display, managed by openbox, which frames, places and moves the windows.
# Each run has its own display, so runs go side by side; the server and the
# window manager end with the command, however it ends.
set -u
size=$1
shift

for program in Xvfb openbox xdotool; do
  if ! command -v "$program" >/dev/null; then
    echo "underwindowmanager.sh: $program is not installed (./test.sh installs xvfb, openbox and xdotool)" >&2
    exit 2
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tiz-display.XXXXXX")
server=""
manager=""
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# await NAME PID FILE LOG : waits until FILE has something in it (for up to
# a minute, while PID runs); fails with NAME's LOG when it never does.
await() {
  local name=$1 pid=$2 file=$3 log=$4 tries
  for ((tries = 0; tries < 600; tries++)); do
    [ -s "$file" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "underwindowmanager.sh: $name did not start:" >&2
  cat "$log" >&2
  exit 2
}

# The server picks a free display itself and writes its number once it
# takes connections.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
await Xvfb "$server" "$work/display" "$work/server.log"
export DISPLAY=":$(head -n 1 "$work/display")"

# openbox runs --startup once it manages the screen.
HOME=$work openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml --startup "sh -c 'echo managed >$work/managed'" \
  >"$work/manager.log" 2>&1 &
manager=$!
await openbox "$manager" "$work/managed" "$work/manager.log"

export QT_QPA_PLATFORM=xcb
export TIZ_UNDER_WINDOW_MANAGER=$size
# A test may hold the window manager back as a busy machine does.
export TIZ_WINDOW_MANAGER_PID=$manager
status=0
"$@" || status=$?
exit $status
