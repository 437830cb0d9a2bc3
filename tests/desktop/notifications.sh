#!/usr/bin/env bash
# notifications.sh BIN_DIR MAKE_EVENTS [SHOTS_DIR]
# The notifier and the desktop's notification server (dunst), on a private X desktop (Xvfb, openbox),
# a private D-Bus session and PulseAudio with a null sink, all started here and stopped at the end:
#  1. without a tray host the day's list arrives as a notification, at start and at a reload;
#  2. a repeating alarm shows a notification whose "Stop" action (chosen through dunst's own action
#     menu) ends the loop;
#  3. with notifications off in Zelto.ini, nothing arrives and the alarm rings as before;
#  4. without a notification server the notifier runs and rings exactly as before.
# Observed from outside: what dunst received (its per-notification script), pactl's sink inputs, xdotool.
set -uo pipefail
# A session bus of its own that starts no services on demand: no notification server appears unless
# started here.
if [ -z "${ZELTO_PRIVATE_BUS:-}" ]; then
  conf=$(mktemp /tmp/zelto-bus.XXXXXX)
  printf '%s\n' '<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>' \
    '<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>' \
    '<allow own="*"/></policy></busconfig>' >"$conf"
  ZELTO_PRIVATE_BUS=$conf dbus-run-session --config-file="$conf" -- bash "$0" "$@"
  rc=$?
  rm -f "$conf"
  exit $rc
fi
bin=$(cd "$1" && pwd)
make_events=$2
shots=${3:-}
for tool in Xvfb openbox dunst dunstctl xdotool pactl pulseaudio; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps installs it)"; exit 1; }
done

tmp=$(mktemp -d /tmp/zelto-notify.XXXXXX)
export XDG_RUNTIME_DIR=$tmp/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
check() { # check WHAT CONDITION...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
# wait_for SECONDS CMD...: true as soon as CMD succeeds, polled every 0.1 s.
wait_for() {
  local n=$(($1 * 10)); shift
  for ((i = 0; i < n; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# X display, window manager, sound server.
for n in $(seq 90 140); do [ -e /tmp/.X11-unix/X$n ] || break; done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=:$n
wait_for 10 xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "Xvfb did not start"; exit 1; }
openbox >/dev/null 2>&1 &
pids+=($!)
export PULSE_RUNTIME_PATH=$XDG_RUNTIME_DIR/pulse
mkdir -p "$PULSE_RUNTIME_PATH"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --system=false --use-pid-file=no \
  -L "module-native-protocol-unix socket=$PULSE_RUNTIME_PATH/native auth-anonymous=1" \
  -L "module-null-sink sink_name=zelto_null" -L "module-always-sink" >"$tmp/pulse.log" 2>&1 &
pids+=($!)
export PULSE_SERVER=unix:$PULSE_RUNTIME_PATH/native
wait_for 10 pactl info >/dev/null 2>&1 || { echo "PulseAudio did not start"; exit 1; }
pactl set-default-sink zelto_null

# dunst: every notification it receives is logged by its own script (app, summary, body); its action
# menu is a "dmenu" that picks the Stop action.
cat >"$tmp/log-notification" <<LOG
#!/bin/sh
printf '%s|%s|%s\n' "\$1" "\$2" "\$3" >>"$tmp/received"
LOG
cat >"$tmp/pick-stop" <<PICK
#!/bin/sh
tee "$tmp/menu" | grep -m1 'Stop'
PICK
chmod +x "$tmp/log-notification" "$tmp/pick-stop"
touch "$tmp/received"
cat >"$tmp/dunstrc" <<RC
[global]
    dmenu = $tmp/pick-stop
    history_length = 50
[log]
    summary = "*"
    script = $tmp/log-notification
RC
start_dunst() {
  dunst -config "$tmp/dunstrc" >"$tmp/dunst.log" 2>&1 &
  dunst_pid=$!
  pids+=($dunst_pid)
  wait_for 10 served
}
served() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null | grep -q true
}

home=$tmp/home
mkdir -p "$home"
cp -r "$bin/Sounds" "$home/"
# Manual stepping: the window stays; no count sounds, so that every sound stream is the alarm's.
printf '[Startup]\nAutomated=0\nSound=0\n' >"$home/Zelto.ini"
start_pirko() {
  ZELTO_HOME=$home QT_QPA_PLATFORM=xcb "$bin/pirko" >"$tmp/pirko.log" 2>&1 &
  pirko_pid=$!
  pids+=($pirko_pid)
}
stop_pirko() {
  kill "$pirko_pid" 2>/dev/null
  wait "$pirko_pid" 2>/dev/null
}
streams() { pactl list short sink-inputs | grep -c . ; }
received() { grep -c "$1" "$tmp/received"; }
has_received() { [ "$(received "$1")" -ge "$2" ]; }
no_streams() { [ "$(streams)" -eq 0 ]; }
some_stream() { [ "$(streams)" -ge 1 ]; }
window_shown() { xdotool search --onlyvisible --name '^Zelto Me$' >/dev/null 2>&1; }

echo "== with dunst, no tray host"
start_dunst || { echo "dunst did not start"; exit 1; }
"$make_events" "$home/Events.zlt" "loop:Wake the dog" "Water the plants"
start_pirko
check "the day's list arrives at start" wait_for 15 has_received '|Zelto Me: 2 today, 2 listed, 1 alarms/tasks|' 1
check "it names the first entries" has_received 'Every day — Wake the dog' 1
check "the alarm arrives as a notification with its note" wait_for 15 has_received '|Alarm [0-9][0-9]:[0-9][0-9]|Wake the dog' 1
check "the alarm's sound loops" wait_for 10 some_stream
sleep 1
check "it still loops a second later" some_stream
if [ -n "$shots" ] && command -v import >/dev/null; then
  mkdir -p "$shots" && import -window root "$shots/notification-alarm.png"
fi
dunstctl context # dunst's action menu: its "dmenu" picks Stop
check "Stop on the notification ends the loop" wait_for 5 no_streams
check "dunst's menu offered the Stop action" grep -q Stop "$tmp/menu"
check "the notifier runs on" kill -0 "$pirko_pid"
"$make_events" "$home/Events.zlt" "Water the plants" "Feed the cat" "Call mum"
check "a reload brings the new list as a notification" wait_for 5 has_received '|Zelto Me: 3 today, 3 listed, 0 alarms/tasks|' 1
stop_pirko

echo "== with dunst, notifications off in Zelto.ini"
printf '[Startup]\nAutomated=0\nSound=0\nNotifications=0\n' >"$home/Zelto.ini"
: >"$tmp/received"
"$make_events" "$home/Events.zlt" "loop:Wake the dog"
start_pirko
check "the alarm rings" wait_for 15 some_stream
check "the window is shown" wait_for 10 window_shown
sleep 1
check "nothing arrives at dunst" [ "$(grep -c . "$tmp/received")" -eq 0 ]
stop_pirko
printf '[Startup]\nAutomated=0\nSound=0\n' >"$home/Zelto.ini"

echo "== without a notification server"
kill "$dunst_pid"; wait "$dunst_pid" 2>/dev/null
not_served() { ! served; }
check "no notification server is left" wait_for 5 not_served
: >"$tmp/received"
"$make_events" "$home/Events.zlt" "loop:Wake the dog"
start_pirko
check "the alarm rings as before" wait_for 15 some_stream
check "the window is shown" wait_for 10 window_shown
sleep 2
check "the notifier runs on" kill -0 "$pirko_pid"
check "the alarm still loops" some_stream
stop_pirko

if [ "$failures" -ne 0 ]; then
  echo "--- pirko"; cat "$tmp/pirko.log"; echo "--- dunst"; tail -20 "$tmp/dunst.log"
  echo "--- received"; cat "$tmp/received"
  exit 1
fi
