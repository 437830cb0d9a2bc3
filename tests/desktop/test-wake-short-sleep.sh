#!/usr/bin/env bash
# A short sleep (about 70 s, less than the jump the ticks notice by themselves), announced by logind
# (PrepareForSleep on a stand-in system bus) and made real by freezing the notifier (SIGSTOP) across the
# minute of an alarm: the first tick after the thaw comes before the
# word of the wake, and the alarm that passed meanwhile fires once, marked late.
# The notifier's clock is the wall clock in a zone whose offset (in seconds) puts the test early in a
# minute, so that the minute turns at a known moment without waiting for it.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
DESK_NO_ACTIVATION=1 start_desktop
start_system_bus
start_notification_recorder

offset=$(((20 - 10#$(date -u +%S) + 60) % 60))
export TZ=ZZZ-00:00:$(printf %02d "$offset")
local_second() { echo $((10#$(date +%S))); }
alarm=$(date -d '+60 seconds' +%H:%M)
after=$(date -d '+120 seconds' +%H:%M) # the minute after the alarm's: its time has passed
home=$(make_home)
printf '[startup]\ntimer_step=1\nsound=0\n' >"$home/Zelto.ini"
write_events "$home/Events.zlt" "alarm:$alarm:0:Alarm.wav:Take the pills"
export ZELTO_TRACE=$home/trace
start_pirko "$home"
wait_for_window 'Zelto Me' 15 >/dev/null || fail "no notifier window"
alarm_notices() { notices_matching 'n["call"] == "Notify" and n["summary"].startswith("Alarm")'; }
alarm_notices_are() { [ "$(alarm_notices)" "$1" "$2" ]; }
second_at_least() { [ "$(local_second)" -ge "$1" ]; }
after_alarm_minute() { [ "$(date +%H:%M)" = "$after" ]; }
logind() { gdbus emit --system --object-path /org/freedesktop/login1 --signal org.freedesktop.login1.Manager.PrepareForSleep "$1"; }

wait_until 45 second_at_least 50 || fail "the minute before the alarm did not come"
[ "$(alarm_notices)" -eq 0 ] || fail "the alarm fired before its time"
logind true
wait_until 5 grep -q '^sleep$' "$ZELTO_TRACE" || fail "the word of the sleep did not arrive"
# Some seconds more, as logind waits for the session's delay locks: the ticks go on.
wait_until 10 second_at_least 53 || fail "the clock does not move"
kill -STOP "$PIRKO_PID"
wait_until 80 after_alarm_minute || { kill -CONT "$PIRKO_PID"; fail "the minute after the alarm did not come"; }
kill -CONT "$PIRKO_PID"
late() { has_notice 'n["call"] == "Notify" and n["summary"] == "Alarm of '"$alarm"' (late: the computer was asleep): Take the pills"'; }
wait_until 10 late || fail "the alarm was not marked late: $(grep Alarm "$DESK_DIR/notices")"
logind false
holds_for 3 alarm_notices_are -eq 1 || fail "the alarm fired $(alarm_notices) times"
