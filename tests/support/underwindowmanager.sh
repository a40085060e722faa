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

# The server picks a free display itself and writes its number once it
# takes connections.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
for ((tries = 0; tries < 600; tries++)); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "underwindowmanager.sh: Xvfb did not start:" >&2
  cat "$work/server.log" >&2
  exit 2
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# openbox runs --startup once it manages the screen.
HOME=$work openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml --startup "touch $work/managed" \
  >"$work/manager.log" 2>&1 &
manager=$!
for ((tries = 0; tries < 600; tries++)); do
  [ -e "$work/managed" ] && break
  kill -0 "$manager" 2>/dev/null || break
  sleep 0.1
done
if [ ! -e "$work/managed" ]; then
  echo "underwindowmanager.sh: openbox did not start:" >&2
  cat "$work/manager.log" >&2
  exit 2
fi

export QT_QPA_PLATFORM=xcb
export TIZ_UNDER_WINDOW_MANAGER=$size
status=0
"$@" || status=$?
exit $status
