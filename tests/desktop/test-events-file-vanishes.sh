#!/usr/bin/env bash
# "Events.zlt" removed and written again, as a file-syncing program replaces it in two steps: the
# notifier shows no message box, reads the file as soon as it is back and keeps following later changes.
# A file that stays gone is said once, as a notification, not in a box that would stop the watch.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
DESK_NO_ACTIVATION=1 start_desktop
start_notification_recorder

home=$(make_home)
printf '[startup]\ntimer_step=1\nsound=0\n' >"$home/Zelto.ini"
write_events "$home/Events.zlt" "daily:One"
export ZELTO_TRACE=$home/trace
start_pirko "$home"
wait_for_window 'Zelto Me' 15 >/dev/null || fail "no notifier window"
reloads() { grep -c '^reload$' "$ZELTO_TRACE" || true; }
# The form's total (the third field of a "show" line of the trace) after the last reload.
shows_total() { tail -n 1 "$ZELTO_TRACE" | grep -q "^show	[0-9]*	$1	"; }
gone_notices() { notices_matching 'n["call"] == "Notify" and "Events.zlt" in n["summary"]'; }
gone_notices_are() { [ "$(gone_notices)" "$1" "$2" ]; }

desk_log "== removed, then written again"
rm "$home/Events.zlt"
holds_for 2 pirko_boxes_are -eq 0 || fail "a message box came up: the file was read while gone"
write_events "$home/Events.zlt" "daily:One" "daily:Two"
wait_until 10 shows_total 2 || fail "the file written again was not read: $(tail -n 3 "$ZELTO_TRACE")"
mark=$(reloads)
write_events "$home/Events.zlt" "daily:One" "daily:Two" "daily:Three"
wait_until 10 shows_total 3 || fail "a later change was not read"
[ "$(reloads)" -eq $((mark + 1)) ] || fail "$(($(reloads) - mark)) reloads for one change"
[ "$(gone_notices)" -eq 0 ] || fail "a file gone for a moment was reported"

desk_log "== removed for good"
rm "$home/Events.zlt"
wait_until 20 gone_notices_are -ge 1 || fail "a file that stays gone was not said"
holds_for 3 gone_notices_are -eq 1 || fail "the file's absence was said $(gone_notices) times"
[ "$(pirko_boxes)" -eq 0 ] || fail "a message box came up"
write_events "$home/Events.zlt" "daily:Back"
wait_until 10 shows_total 1 || fail "the file was not read when it came back"
kill -0 "$PIRKO_PID" || fail "pirko ended"
