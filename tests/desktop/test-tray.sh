#!/usr/bin/env bash
# The notifier on a desktop with a tray: it starts in front with its count sound, hides to one tray icon
# when minimized, comes back on a double click on the icon, and a close of its window ends it with the
# placement saved.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
start_desktop

home=$(make_home)
printf '[startup]\ntimer_step=1\n' >"$home/Zelto.ini"
write_events "$home/Events.zlt" "daily:First of two" "daily:Second of two"
start_pirko "$home"
win=$(wait_for_window 'Zelto Me' 15) || fail "no notifier window"
wait_until 5 test "$(active_window_name)" = 'Zelto Me' || fail "the new window is not the active one"
wait_until 5 sound_playing || fail "no count sound"
[ "$(tray_icons)" -eq 0 ] || fail "a tray icon before the first minimizing"

xdotool windowminimize "$win"
wait_until 5 window_hidden 'Zelto Me' || fail "minimizing did not hide the window"
wait_until 5 test "$(tray_icons)" -eq 1 || fail "$(tray_icons) tray icons after minimizing"

double_click "$(tray_icon_windows | head -n1)"
wait_until 5 window_visible 'Zelto Me' || fail "a double click on the tray icon did not bring the window back"
[ "$(tray_icons)" -eq 1 ] || fail "the tray icon went away with the restore"

# The window manager's close (openbox binds Alt+F4 to it), as the close box sends it.
xdotool windowactivate --sync "$win" key alt+F4
wait_until 10 desk_gone "$PIRKO_PID" || fail "closing the window did not end the notifier"
grep -A2 -i '^\[Position StartUp\]' "$home/Zelto.ini" | grep -Eq '^Place=[0-9]{4} [0-9]{4} [0-9]{4} [0-9]{4}$' ||
  fail "no placement saved: $(cat "$home/Zelto.ini")"
