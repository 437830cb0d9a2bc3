#!/usr/bin/env bash
# A continuous alarm that brings the notifier back from the tray keeps sounding until the user clicks
# the window: the activation that the program's own restore causes must not silence it.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
start_desktop

home=$(make_home)
printf '[startup]\ntimer_step=1\nsound=0\n' >"$home/Zelto.ini"
# The alarm is due at the next minute; a start in the last seconds of a minute waits for the next one,
# so that the window is in the tray before the alarm comes.
early_in_minute() { [ "$(date +%S)" -lt 48 ]; }
wait_until 15 early_in_minute || fail "the clock does not move"
due=$(date -d '+1 minute' +%H:%M)
write_events "$home/Events.zlt" "alarm:${due}:1:Alarm.wav:Wake up"

start_pirko "$home"
win=$(wait_for_window 'Zelto Me' 15) || fail "no notifier window"
wait_until 10 sound_silent || fail "a sound plays before the alarm"
xdotool windowminimize "$win"
wait_until 5 window_hidden 'Zelto Me' || fail "minimizing did not hide the window to the tray"
desk_log "in the tray, alarm due at $due"

wait_until 75 window_visible 'Zelto Me' || fail "the alarm did not bring the window back"
wait_until 5 sound_playing || fail "the alarm does not sound"
desk_log "alarm ringing; active window: $(active_window_name)"
[ -n "${DESK_SHOTS:-}" ] && shot "$DESK_SHOTS/alarm-ringing.png"
holds_for 15 sound_playing || fail "the continuous alarm stopped by itself within 15 s"
desk_log "still ringing after 15 s"

window_visible 'Zelto Me' || fail "the window went away while the alarm rang"
click_window "$(visible_windows 'Zelto Me' | head -n1)"
wait_until 1 sound_silent || fail "a click on the window did not stop the alarm within 1 s"
desk_log "a click stopped it"
