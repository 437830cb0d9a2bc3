#!/usr/bin/env bash
# One notifier per program folder: a second start hands over to the running notifier (which comes to the
# front and presents from entry 1) and ends at once without a window, a sound or a write; a notifier
# killed with SIGKILL does not block the next start.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
start_desktop

home=$(make_home)
printf '[startup]\ntimer_step=1\n' >"$home/Zelto.ini"
write_events "$home/Events.zlt" "daily:First of two" "daily:Second of two"
export ZELTO_TRACE=$home/trace

start_pirko "$home"
first=$PIRKO_PID
win=$(wait_for_window 'Zelto Me' 15) || fail "no notifier window"
wait_until 5 sound_playing || fail "no count sound at the first start"
wait_until 10 sound_silent || fail "the count sound does not end"
xdotool windowminimize "$win"
wait_until 5 window_hidden 'Zelto Me' || fail "minimizing did not hide the window to the tray"
[ "$(tray_icons)" -eq 1 ] || fail "$(tray_icons) tray icons after the first start"

files_state() { (cd "$home" && ls -la --time-style=full-iso Zelto.ini Events.zlt && md5sum Zelto.ini Events.zlt); }
before=$(files_state)
mark=$(wc -l <"$ZELTO_TRACE")
start_pirko "$home"
second=$PIRKO_PID
wait_until 5 desk_gone "$second" || fail "the second notifier is still running after 5 s"
wait "$second" && status=0 || status=$?
[ "$status" -eq 0 ] || fail "the second notifier ended with status $status"
kill -0 "$first" 2>/dev/null || fail "the first notifier ended"

# The running one came to the front and presents from entry 1, as after a reload.
wait_until 2 window_visible 'Zelto Me' || fail "the running notifier did not come to the front"
wait_until 2 grep -q "^show	1	2	" <(tail -n "+$((mark + 1))" "$ZELTO_TRACE") ||
  fail "the running notifier did not present from entry 1"
[ "$(any_windows 'Zelto Me' | grep -c .)" -eq 1 ] || fail "$(any_windows 'Zelto Me' | grep -c .) notifier windows"
[ "$(tray_icons)" -eq 1 ] || fail "$(tray_icons) tray icons after the second start"
holds_for 3 sound_silent || fail "a second count sound played"
[ "$(files_state)" = "$before" ] || fail "the second start wrote into the program folder"

# A notifier that was killed leaves its lock behind without holding it.
kill -9 "$first"
wait_until 5 desk_gone "$first" || fail "the first notifier survived SIGKILL"
wait_until 5 window_hidden 'Zelto Me' || fail "the killed notifier's window stays"
start_pirko "$home"
third=$PIRKO_PID
wait_for_window 'Zelto Me' 15 >/dev/null || fail "no window after a start that follows a SIGKILL"
wait_until 5 sound_playing || fail "no count sound at the start after the SIGKILL"
kill -0 "$third" 2>/dev/null || fail "the notifier started after the SIGKILL ended"
