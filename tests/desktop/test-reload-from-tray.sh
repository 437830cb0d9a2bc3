#!/usr/bin/env bash
# Reloads from the tray with the notifier's defaults (automated, background only, 3 cycles, then to the
# tray) at a 1-s step: each reload shows the window within 2 s, presents from entry 1 and goes back to
# the tray after its cycles; six in a row, each sent as soon as the window is back in the tray.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
start_desktop

home=$(make_home)
printf '[startup]\ntimer_step=1\nsound=0\n' >"$home/Zelto.ini"
write_events "$home/Events.zlt" "daily:First of two" "daily:Second of two"
export ZELTO_TRACE=$home/trace
start_pirko "$home"
win=$(wait_for_window 'Zelto Me' 15) || fail "no notifier window"
xdotool windowminimize "$win"
wait_until 5 window_hidden 'Zelto Me' || fail "minimizing did not hide the window to the tray"

# The entries the form showed since line $1 of the trace (ZELTO_TRACE: one line a change of the form).
shown_since() { tail -n "+$(($1 + 1))" "$ZELTO_TRACE" | grep -c "^show	[12]	2	" || true; }
first_shown_since() { tail -n "+$(($1 + 1))" "$ZELTO_TRACE" | grep -m1 "^show	[12]	2	" | grep -q "^show	1	"; }

for i in 1 2 3 4 5 6; do
  mark=$(wc -l <"$ZELTO_TRACE")
  start=$(date +%s%N)
  send_update_events
  wait_until 2 window_visible 'Zelto Me' || fail "reload $i: the window did not show within 2 s"
  wait_until 2 first_shown_since "$mark" || fail "reload $i: the presentation did not start at entry 1"
  # Two entries, three cycles at one tick a second: about 7 s.
  wait_until 15 window_hidden 'Zelto Me' || fail "reload $i: still presenting after 15 s"
  desk_log "reload $i: back in the tray after $((($(date +%s%N) - start) / 1000000)) ms"
  # Hidden before its cycles were over, it would have stopped presenting in the tray.
  [ "$(shown_since "$mark")" -ge 6 ] || fail "reload $i: hidden after $(shown_since "$mark") of 6 entries"
done

# The window the program sent to the tray comes back on a double click on the icon.
double_click "$(tray_icon_windows | head -n1)"
wait_until 5 window_visible 'Zelto Me' || fail "a double click on the tray icon did not bring the window back"
