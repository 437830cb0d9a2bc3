#!/usr/bin/env bash
# A desktop without a notification area: at the end of the presentation the notifier says "Problem
# creating taskbar icon!" in one box, however many ticks and presentation ends come while it is open,
# and says it no more once it is answered; from then on the window minimizes to the taskbar, also at a
# reload.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
start_desktop --no-tray

home=$(make_home)
printf '[startup]\ntimer_step=1\ncycles=1\nsound=0\nbackground=0\n' >"$home/Zelto.ini"
write_events "$home/Events.zlt" "daily:First of two" "daily:Second of two"
start_pirko "$home"
wait_for_window 'Zelto Me' 15 >/dev/null || fail "no notifier window"
wait_until 15 pirko_boxes_are -ge 1 || fail "no message at the end of the presentation"
# The box stays open while ticks go on (one a second): no second box joins it.
holds_for 6 pirko_boxes_are -le 1 || fail "$(pirko_boxes) message boxes"
box=$(visible_windows 'Pirko' | head -n1)
xdotool windowactivate --sync "$box" key Return
wait_until 5 pirko_boxes_are -eq 0 || fail "the message box did not close"
# A reload presents again and ends on the taskbar again: no further box.
write_events "$home/Events.zlt" "daily:First of three" "daily:Second of three" "daily:Third of three"
holds_for 8 pirko_boxes_are -eq 0 || fail "the message came again"
kill -0 "$PIRKO_PID" || fail "pirko ended"
