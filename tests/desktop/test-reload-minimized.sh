#!/usr/bin/env bash
# A reload that comes while the user minimizes the window by hand, before the window manager has taken
# it away: the window shows again, presents all its cycles from entry 1 and then goes to the tray.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
start_desktop

home=$(make_home)
printf '[startup]\ntimer_step=1\nsound=0\n' >"$home/Zelto.ini"
write_events "$home/Events.zlt" "daily:First of two" "daily:Second of two"
export ZELTO_TRACE=$home/trace
shown_since() { tail -n "+$(($1 + 1))" "$ZELTO_TRACE" | grep -c "^show	[12]	2	" || true; }

start_pirko "$home"
win=$(wait_for_window 'Zelto Me' 15) || fail "no notifier window"
for i in 1 2 3; do
  wait_until 5 grep -q "^show	2	2	" "$ZELTO_TRACE" || fail "round $i: the presentation does not step"
  mark=$(wc -l <"$ZELTO_TRACE")
  xdotool windowminimize "$win"
  save_events "$home/Events.zlt" "daily:First of two" "daily:Second of two"
  start=$(date +%s%N)
  wait_until 2 window_visible 'Zelto Me' || fail "round $i: the reload did not show the window within 2 s"
  wait_until 15 window_hidden 'Zelto Me' || fail "round $i: still presenting 15 s after the reload"
  desk_log "round $i: back in the tray after $((($(date +%s%N) - start) / 1000000)) ms"
  [ "$(shown_since "$mark")" -ge 6 ] || fail "round $i: hidden after $(shown_since "$mark") of 6 entries"
  # The next round starts from a window the user brought back from the tray.
  double_click "$(tray_icon_windows | head -n1)"
  wait_for_window 'Zelto Me' 5 >/dev/null || fail "round $i: the window does not come back"
done
