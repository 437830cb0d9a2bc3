#!/usr/bin/env bash
# The notifier and a real notification server (dunst) on a desktop without a tray:
#  - the day's list arrives as a notification at start and at a reload;
#  - a repeating alarm arrives with its note, and "Stop" chosen in dunst's own action menu ends the loop;
#  - with "Notifications=0" nothing arrives and the alarm rings as before;
#  - without a notification server the notifier runs and rings exactly as before.
# What dunst received is logged by its own per-notification script.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
DESK_NO_ACTIVATION=1 start_desktop --no-tray

# dunst: its script logs app|summary|body|urgency of every notification; its "dmenu" (the action menu that
# `dunstctl context` opens) picks the Stop action and keeps what it was offered.
cat >"$DESK_DIR/log-notification" <<LOG
#!/bin/sh
printf '%s|%s|%s|%s\n' "\$1" "\$2" "\$3" "\$5" >>"$DESK_DIR/received"
LOG
cat >"$DESK_DIR/pick-stop" <<PICK
#!/bin/sh
tee "$DESK_DIR/menu" | grep -m1 Stop
PICK
chmod +x "$DESK_DIR/log-notification" "$DESK_DIR/pick-stop"
: >"$DESK_DIR/received"
cat >"$DESK_DIR/dunstrc" <<RC
[global]
    dmenu = $DESK_DIR/pick-stop
[log]
    summary = "*"
    script = $DESK_DIR/log-notification
RC
notifications_served() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q true
}
start_dunst() {
  dunst -config "$DESK_DIR/dunstrc" >"$DESK_DIR/dunst.log" 2>&1 &
  DUNST_PID=$!
  track_pid "$DUNST_PID"
  wait_until 10 notifications_served || fail "dunst did not start ($(tail -n3 "$DESK_DIR/dunst.log"))"
}
received() { grep -c -- "$1" "$DESK_DIR/received" || true; }
has_received() { [ "$(received "$1")" -ge 1 ]; }
stop_pirko() {
  kill "$PIRKO_PID"
  wait_until 5 desk_gone "$PIRKO_PID" || fail "pirko did not end"
}

# The alarm of this minute: due at the notifier's first tick. A start late in a minute waits for the
# next one, so that the minute cannot turn before the notifier reads the file.
home=$(make_home)
alarm_now() {
  wait_until 15 early_in_minute || fail "the clock does not move"
  date +%H:%M
}
early_in_minute() { [ "$(date +%S)" -lt 45 ]; }
settings() { printf '[startup]\ntimer_step=1\nsound=0\n%b' "${1:-}" >"$home/Zelto.ini"; }

desk_log "== dunst, no tray"
start_dunst
settings
write_events "$home/Events.zlt" "alarm:$(alarm_now):1:Alarm.wav:Wake the dog" "daily:Water the plants"
start_pirko "$home"
wait_until 15 has_received '|Zelto Me: 2 today, 2 listed, 1 alarms/tasks|' ||
  fail "no day's list at start: $(cat "$DESK_DIR/received")"
has_received 'Every day — Wake the dog' || fail "the list does not name its first entry"
# The summary names the time and the note; critical urgency keeps it until it is seen or heard.
wait_until 15 has_received '|Alarm [0-9][0-9]:[0-9][0-9]: Wake the dog|Wake the dog|CRITICAL' ||
  fail "no critical alarm notification naming the note: $(cat "$DESK_DIR/received")"
wait_until 5 sound_playing || fail "the alarm does not sound"
holds_for 2 sound_playing || fail "the repeating alarm stopped by itself"
[ -n "${DESK_SHOTS:-}" ] && shot "$DESK_SHOTS/notification-alarm.png"
dunstctl context
wait_until 5 sound_silent || fail "Stop on the notification did not end the loop"
grep -q Stop "$DESK_DIR/menu" || fail "dunst's menu did not offer Stop: $(cat "$DESK_DIR/menu")"
kill -0 "$PIRKO_PID" || fail "pirko ended"
desk_log "Stop ended the loop"
write_events "$home/Events.zlt" "daily:Water the plants" "daily:Feed the cat" "daily:Call mum"
wait_until 5 has_received '|Zelto Me: 3 today, 3 listed, 0 alarms/tasks|' ||
  fail "no day's list after the reload: $(cat "$DESK_DIR/received")"
stop_pirko

desk_log "== dunst, notifications off"
settings 'Notifications=0\n'
: >"$DESK_DIR/received"
write_events "$home/Events.zlt" "alarm:$(alarm_now):1:Alarm.wav:Wake the dog"
start_pirko "$home"
wait_until 15 sound_playing || fail "the alarm does not sound"
wait_for_window 'Zelto Me' 10 >/dev/null || fail "no notifier window"
holds_for 1 test ! -s "$DESK_DIR/received" || fail "notifications arrived: $(cat "$DESK_DIR/received")"
stop_pirko

desk_log "== no notification server"
kill "$DUNST_PID"
wait_while 5 notifications_served || fail "dunst did not end"
settings
write_events "$home/Events.zlt" "alarm:$(alarm_now):1:Alarm.wav:Wake the dog"
start_pirko "$home"
wait_until 15 sound_playing || fail "the alarm does not sound"
wait_for_window 'Zelto Me' 10 >/dev/null || fail "no notifier window"
holds_for 2 sound_playing || fail "the alarm stopped"
kill -0 "$PIRKO_PID" || fail "pirko ended"
notifications_served && fail "a notification server appeared"
desk_log "without a server the notifier runs and rings as before"
