#!/usr/bin/env bash
# A first start with ZELTO_HOME naming a folder that does not exist yet: the notifier makes it for its
# user only (0700) with the shipped "Sounds" and "Help" in it, and runs on it.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
start_desktop

home=$DESK_DIR/fresh/zelto
umask 022
start_pirko_here() {
  mkdir -p "$DESK_DIR/logs"
  ZELTO_HOME=$home "$ZELTO_BIN_DIR/pirko" >>"$DESK_DIR/logs/pirko.log" 2>&1 &
  PIRKO_PID=$!
  track_pid "$PIRKO_PID"
}
start_pirko_here
wait_until 10 test -f "$home/Help/welcome.htm" || fail "no program folder with the help pages after 10 s: $(ls -R "$DESK_DIR/fresh" 2>&1 | head)"
[ "$(stat -c %a "$home")" = 700 ] || fail "the program folder has mode $(stat -c %a "$home")"
for f in Alarm.wav Default.wav; do
  cmp -s "$ZELTO_BIN_DIR/Sounds/$f" "$home/Sounds/$f" || fail "Sounds/$f was not copied"
done
[ "$(find "$home/Help" -type f | wc -l)" -eq "$(find "$ZELTO_BIN_DIR/Help" -type f | wc -l)" ] ||
  fail "not all help pages were copied"
wait_until 10 test -f "$home/Events.zlt" || fail "no events file in the new folder"
# A new events file is empty, and the start says so before the window shows.
wait_until 15 pirko_boxes_are -eq 1 || fail "no word of the empty events file"
xdotool windowactivate --sync "$(visible_windows 'Pirko' | head -n1)" key Return
wait_for_window 'Zelto Me' 15 >/dev/null || fail "no notifier window"
kill -0 "$PIRKO_PID" || fail "pirko ended: $(cat "$DESK_DIR/logs/pirko.log")"
