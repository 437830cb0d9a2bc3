# A private desktop for tests of the real programs: Xvfb on a free display, a D-Bus session bus, a
# PulseAudio server with a null sink, the openbox window manager and a trayer tray. Sourced by the
# tests under tests/desktop/; every wait is bounded and everything started here is stopped on exit.
#
#   source tests/desktop/desktop-session.sh
#   start_desktop                    # exports DISPLAY, DBUS_SESSION_BUS_ADDRESS, PULSE_SERVER
#   home=$(make_home)                # a program folder with the shipped sounds; write Zelto.ini into it
#   write_events "$home/Events.zlt" 'once today 0 Dentist' ...
#   start_pirko "$home"              # PIRKO_PID
#   wait_for_window 'Zelto Me' 10    # prints the window id
#   sink_inputs                      # how many sounds play now
#   (stop_desktop runs by itself when the test's shell exits)
#
# Add a service by starting it in a function of its own that appends its pid with track_pid; wait for
# it with wait_until. ZELTO_BIN_DIR names the programs' folder (build/bin).

DESK_PIDS=()
DESK_DIR=""
DESK_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

desk_log() { echo "[$(date +%T.%N | cut -c1-12)] $*" >&2; }

# fail MESSAGE: the test fails with a screenshot of the moment kept beside its log.
fail() {
  desk_log "FAIL: $*"
  if [ -n "${DISPLAY:-}" ] && [ -n "${DESK_KEEP_SHOTS:-}" ]; then
    shot "$DESK_KEEP_SHOTS/fail-$(date +%s).png" || true
  fi
  exit 1
}

# wait_until SECONDS CMD...: runs CMD every 0.1 s until it succeeds; false when SECONDS have passed.
wait_until() {
  local nSeconds=$1
  shift
  local end=$(($(date +%s%N) + nSeconds * 1000000000))
  while true; do
    "$@" >/dev/null 2>&1 && return 0
    [ "$(date +%s%N)" -ge "$end" ] && return 1
    sleep 0.1
  done
}

# wait_while SECONDS CMD...: true when CMD failed at some point inside SECONDS.
wait_while() {
  local nSeconds=$1
  shift
  wait_until "$nSeconds" desk_not "$@"
}
desk_not() { ! "$@"; }

# holds_for SECONDS CMD...: true when CMD succeeds at every check for the whole of SECONDS.
holds_for() {
  ! wait_while "$@"
}

track_pid() { DESK_PIDS+=("$1"); }

# start_private_folder: the private folder, runtime folder and home of the test, removed on exit.
start_private_folder() {
  DESK_DIR=$(mktemp -d /tmp/zelto-desktop.XXXXXX)
  chmod 700 "$DESK_DIR"
  trap stop_desktop EXIT
  trap 'exit 130' INT TERM
  export XDG_RUNTIME_DIR=$DESK_DIR/run
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  export HOME=$DESK_DIR/home XDG_CONFIG_HOME=$DESK_DIR/home/.config XDG_DATA_HOME=$DESK_DIR/home/.local/share
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
  unset WAYLAND_DISPLAY SESSION_MANAGER
}

# start_desktop [--no-tray]: the whole desktop; --no-tray leaves out trayer (a desktop without a
# notification area). DESK_NO_ACTIVATION=1 makes a session bus that starts no service on demand, so
# that no notification server appears unless the test starts one.
start_desktop() {
  start_private_folder
  export QT_QPA_PLATFORM=xcb

  # Xvfb picks a free display itself and writes its number.
  exec {fdDisplay}<> <(:)
  Xvfb -displayfd "$fdDisplay" -screen 0 1280x800x24 -nolisten tcp -noreset >"$DESK_DIR/xvfb.log" 2>&1 &
  track_pid $!
  local nDisplay=""
  read -r -t 10 -u "$fdDisplay" nDisplay || fail "Xvfb did not start ($(cat "$DESK_DIR/xvfb.log"))"
  exec {fdDisplay}<&-
  export DISPLAY=:$nDisplay
  wait_until 10 xdpyinfo || fail "display $DISPLAY does not answer"

  # A session bus of our own, on a socket in the private folder.
  local busConfig=--session
  if [ -n "${DESK_NO_ACTIVATION:-}" ]; then
    # A <listen> is required; the address given below takes its place.
    printf '%s\n' '<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>' \
      '<policy context="default">' \
      '<allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/>' \
      '</policy></busconfig>' >"$DESK_DIR/bus.conf"
    busConfig=--config-file=$DESK_DIR/bus.conf
  fi
  dbus-daemon "$busConfig" --nofork --nopidfile --address="unix:path=$DESK_DIR/bus" \
    --print-address=1 >"$DESK_DIR/bus.address" 2>"$DESK_DIR/bus.log" &
  track_pid $!
  wait_until 10 test -s "$DESK_DIR/bus.address" || fail "no session bus"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$DESK_DIR/bus.address")

  start_pulse
  openbox --sm-disable >"$DESK_DIR/openbox.log" 2>&1 &
  track_pid $!
  wait_until 10 wm_running || fail "openbox did not start"
  if [ "${1:-}" = --no-tray ]; then
    desk_log "desktop on $DISPLAY ready (no tray)"
    return
  fi
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    >"$DESK_DIR/trayer.log" 2>&1 &
  track_pid $!
  wait_until 10 tray_window || fail "trayer did not start"
  desk_log "desktop on $DISPLAY ready"
}

# The PulseAudio server with a null sink, as the headless test run starts it.
start_pulse() {
  export PULSE_RUNTIME_PATH=$DESK_DIR/pulse
  mkdir -p "$PULSE_RUNTIME_PATH"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --system=false --use-pid-file=no \
    -L "module-native-protocol-unix socket=$PULSE_RUNTIME_PATH/native auth-anonymous=1" \
    -L "module-null-sink sink_name=zelto_null" -L "module-always-sink" >"$DESK_DIR/pulse.log" 2>&1 &
  track_pid $!
  export PULSE_SERVER=unix:$PULSE_RUNTIME_PATH/native
  wait_until 10 pactl info || fail "PulseAudio did not start ($(tail -n3 "$DESK_DIR/pulse.log"))"
  pactl set-default-sink zelto_null >/dev/null 2>&1 || true
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
tray_window() { xdotool search --classname '^panel$' 2>/dev/null | head -n1 | grep -q .; }

stop_desktop() {
  local rc=$?
  trap - EXIT
  local i pid
  # Last started first: the programs under test, then the tray, the window manager, the servers.
  for ((i = ${#DESK_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${DESK_PIDS[$i]}
    kill "$pid" 2>/dev/null || continue
    wait_until 5 desk_gone "$pid" || kill -9 "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  [ -n "$DESK_DIR" ] && rm -rf "$DESK_DIR"
  exit "$rc"
}
desk_gone() { ! kill -0 "$1" 2>/dev/null; }

# make_home: a fresh program folder holding the shipped sounds; prints its path.
make_home() {
  local home
  home=$(mktemp -d "$DESK_DIR/home.XXXXXX")
  cp -r "$ZELTO_BIN_DIR/Sounds" "$home/"
  echo "$home"
}

# write_events FILE EVENT...: the events file with one event an EVENT (see make-events.py).
write_events() {
  python3 "$DESK_SOURCE_DIR/make-events.py" "$@" || fail "cannot write events $*"
}

# start_pirko HOME: the notifier on that program folder; PIRKO_PID, its output in HOME/pirko.log.
start_pirko() {
  ZELTO_HOME=$1 "$ZELTO_BIN_DIR/pirko" >>"$1/pirko.log" 2>&1 &
  PIRKO_PID=$!
  track_pid "$PIRKO_PID"
}

# Visible windows of that exact title (one id a line).
visible_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
# Windows of that exact title, visible or not.
any_windows() { xdotool search --name "^$1\$" 2>/dev/null; }
window_visible() { visible_windows "$1" | grep -q .; }
window_hidden() { ! window_visible "$1"; }

# wait_for_window TITLE SECONDS: prints the id of the visible window.
wait_for_window() {
  wait_until "$2" window_visible "$1" || return 1
  visible_windows "$1" | head -n1
}

active_window_name() { xdotool getactivewindow getwindowname 2>/dev/null; }

# How many sounds play (streams into the null sink).
sink_inputs() { pactl list short sink-inputs 2>/dev/null | grep -c . || true; }
sound_playing() { [ "$(sink_inputs)" -gt 0 ]; }
sound_silent() { [ "$(sink_inputs)" -eq 0 ]; }

# The icons in the tray: the client windows embedded in trayer's panel (one id a line).
tray_icon_windows() {
  local tray
  tray=$(xdotool search --classname '^panel$' 2>/dev/null | head -n1)
  [ -n "$tray" ] || return 0
  xwininfo -tree -id "$tray" 2>/dev/null | awk '/": \("/ {print $1}'
}
tray_icons() { tray_icon_windows | grep -c . || true; }

# The manager's notice after a save that concerns today: every running notifier reloads.
send_update_events() {
  dbus-send --session --type=signal /org/zelto/Events org.zelto.Events.UpdateEvents
}

# save_events FILE EVENT...: what the manager does at a save that concerns today: the events file written,
# then the notice sent.
save_events() {
  write_events "$@"
  send_update_events
}

# click_window ID: a left click in the middle of the window, as a user makes it.
click_window() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))" click 1
}

# double_click ID: two left clicks in the middle of the window (a tray icon, for instance).
double_click() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))" click --repeat 2 --delay 80 1
}

# shot FILE.png: the whole screen.
shot() { import -window root "$1"; }

# A notification server that records every call (notification-server.js, gjs) in $DESK_DIR/notices, one
# JSON object a line; a line "invoke ID KEY" appended to $DESK_DIR/notice-commands presses a button.
start_notification_recorder() {
  : >"$DESK_DIR/notices"
  : >"$DESK_DIR/notice-commands"
  GIO_USE_VFS=local gjs "$DESK_SOURCE_DIR/notification-server.js" "$DESK_DIR/notices" \
    "$DESK_DIR/notice-commands" >"$DESK_DIR/recorder.log" 2>&1 &
  track_pid $!
  wait_until 10 notification_server_up || fail "the notification recorder did not start ($(cat "$DESK_DIR/recorder.log"))"
}
notification_server_up() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q true
}
# notices_matching EXPRESSION: how many recorded calls n satisfy the expression (n is the
# call as a dict), e.g. notices_matching 'n["call"] == "Notify" and "Alarm" in n["summary"]'.
notices_matching() {
  python3 - "$DESK_DIR/notices" "$1" <<'PY'
import json, sys
calls = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
print(sum(1 for n in calls if eval(sys.argv[2], {}, {"n": n})))
PY
}
has_notice() { [ "$(notices_matching "$1")" -ge 1 ]; }

# Message boxes of the notifier (their caption is "Pirko"), visible now.
pirko_boxes() { visible_windows 'Pirko' | grep -c . || true; }
# pirko_boxes_are OP N: the count compared, each time it is called (for wait_until and holds_for).
pirko_boxes_are() { [ "$(pirko_boxes)" "$1" "$2" ]; }

# start_system_bus: a stand-in system bus (DBUS_SYSTEM_BUS_ADDRESS) on which the test speaks for the
# system's services, e.g. logind's PrepareForSleep: everybody may own, send and receive everything.
start_system_bus() {
  printf '%s\n' '<busconfig><type>system</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>' \
    '<policy context="default"><allow user="*"/><allow own="*"/><allow send_destination="*"/>' \
    '<allow receive_sender="*"/><allow eavesdrop="true"/></policy></busconfig>' >"$DESK_DIR/system.conf"
  dbus-daemon --config-file="$DESK_DIR/system.conf" --nofork --nopidfile \
    --address="unix:path=$DESK_DIR/system-bus" --print-address=1 >"$DESK_DIR/system.address" \
    2>"$DESK_DIR/system.log" &
  track_pid $!
  wait_until 10 test -s "$DESK_DIR/system.address" || fail "no stand-in system bus"
  export DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$DESK_DIR/system.address")
}
