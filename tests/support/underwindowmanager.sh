#!/usr/bin/env bash
# underwindowmanager.sh WIDTHxHEIGHT COMMAND... : runs COMMAND on a screen of
# its own, as users run the program: an X server (Xvfb) on the first free
# display, managed by a window manager, which frames, places and moves the
# windows: openbox, or the one TIZ_TEST_WINDOW_MANAGER_PROGRAM names (xfwm4,
# XFCE's, which keeps its settings behind a session bus of its own here,
# metacity, GNOME's, with its settings in memory, or icewm, with its task
# bar).
# Each run has its own display, so runs go side by side; the server and the
# window manager end with the command, however it ends.
set -u
size=$1
shift
manager_program=${TIZ_TEST_WINDOW_MANAGER_PROGRAM:-openbox}
needed=(Xvfb xdotool xprop "$manager_program")
[ "$manager_program" = xfwm4 ] && needed+=(dbus-daemon)

for program in "${needed[@]}"; do
  if ! command -v "$program" >/dev/null; then
    echo "underwindowmanager.sh: $program is not installed (./test.sh installs xvfb, openbox, xfwm4, metacity, icewm, x11-utils and xdotool)" >&2
    exit 2
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tiz-display.XXXXXX")
server=""
manager=""
bus=""
cleanup() {
  [ -n "$manager" ] && kill -CONT "$manager" 2>/dev/null && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
  [ -n "$bus" ] && kill "$bus" 2>/dev/null && wait "$bus" 2>/dev/null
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
# takes connections. It never resets: an X server resets when its last
# client leaves (the checks below come and go before the window manager is
# there), and a client that connects during that reset is turned away.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/server.log" &
server=$!
await Xvfb "$server" "$work/display" "$work/server.log"
export DISPLAY=":$(head -n 1 "$work/display")"

# The display's keyboard takes the mapping of xdotool's keyboard at its first
# key, and a window manager that runs by then re-reads its keys (xfwm4 a
# quarter of a second later, without its grabs until it is done, for as long
# as a busy machine takes): a key pressed meanwhile passes it by. That first
# key is pressed before any window manager runs.
if ! xdotool key shift 2>"$work/xdotool.log"; then
  echo "underwindowmanager.sh: xdotool could not press a key:" >&2
  cat "$work/xdotool.log" >&2
  exit 2
fi

# managed_once_checked : writes "managed" to $work/managed once a window
# manager has taken the screen (it names itself on the root window).
managed_once_checked() {
  local tries
  for ((tries = 0; tries < 600; tries++)); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      echo managed >"$work/managed"
      return 0
    fi
    kill -0 "$manager" 2>/dev/null || return 1
    sleep 0.1
  done
}

case "$manager_program" in
openbox)
  # openbox runs --startup once it manages the screen.
  HOME=$work openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml --startup "sh -c 'echo managed >$work/managed'" \
    >"$work/manager.log" 2>&1 &
  manager=$!
  ;;
xfwm4)
  # xfwm4 reads its settings from xfconfd, which the session bus starts.
  HOME=$work XDG_CONFIG_HOME=$work/config dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus" 2>"$work/bus.log" &
  bus=$!
  await dbus-daemon "$bus" "$work/bus" "$work/bus.log"
  HOME=$work XDG_CONFIG_HOME=$work/config NO_AT_BRIDGE=1 DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus") \
    xfwm4 --compositor=off --sm-client-disable >"$work/manager.log" 2>&1 &
  manager=$!
  managed_once_checked &
  ;;
icewm)
  # icewm, with its task bar, reads its preferences from a folder of this
  # run's own: none, so its defaults.
  HOME=$work ICEWM_PRIVCFG=$work/icewm icewm --sm-disable >"$work/manager.log" 2>&1 &
  manager=$!
  managed_once_checked &
  ;;
metacity)
  HOME=$work XDG_CONFIG_HOME=$work/config GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 \
    metacity --sm-disable --no-composite >"$work/manager.log" 2>&1 &
  manager=$!
  managed_once_checked &
  ;;
*)
  echo "underwindowmanager.sh: no way known to start $manager_program" >&2
  exit 2
  ;;
esac
await "$manager_program" "$manager" "$work/managed" "$work/manager.log"

export QT_QPA_PLATFORM=xcb
export TIZ_UNDER_WINDOW_MANAGER=$size
export TIZ_WINDOW_MANAGER_PROGRAM=$manager_program
# A test may hold the window manager back as a busy machine does.
export TIZ_WINDOW_MANAGER_PID=$manager
status=0
"$@" || status=$?
exit $status
