#!/usr/bin/env bash
# The manager through the accessibility bus a screen reader uses (at-spi2-core, read with pyatspi) and the
# keyboard alone (xdotool keys, no pointer):
#  - the tree shows the form's controls, each focusable one with a name;
#  - an OTHER event "every 2 weeks" is entered: OTHER chosen with the arrow keys, the periodicity label
#    reached with Tab and opened with Space, the dialog filled with arrows and Tab, closed with Enter;
#  - the new event is stepped to with the list button and the browse spinner; after each step the
#    focused object's name says the event shown.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
start_desktop --no-tray

# The accessibility bus on the private session bus; Qt then serves its tree on it.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$DESK_DIR/atspi.log" 2>&1 &
track_pid $!
a11y_bus() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null | grep -q unix; }
wait_until 10 a11y_bus || fail "no accessibility bus: $(cat "$DESK_DIR/atspi.log")"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

probe() { /usr/bin/python3 "$DESK_SOURCE_DIR/atspi-probe.py" Vessamo "$@"; }
focused() { probe focused 2>/dev/null || true; }
# focused_is PATTERN: the focused object's "role|name|value" matches the extended regex.
focused_is() { focused | grep -Eq -- "$1"; }
expect_focus() {
  wait_until 5 focused_is "$1" || fail "after $2 the focus is on '$(focused)', not /$1/"
  desk_log "after $2: $(focused)"
}
# Keys go where the keyboard focus is, as typed (XTEST), never sent to a window.
key() { xdotool key --clearmodifiers --delay 60 "$@"; }

home=$(make_home)
printf '[Default]\nMonth/Day form=1\n' >"$home/Zelto.ini"
write_events "$home/Events.zlt" "daily:Feed the cat"
ZELTO_HOME=$home "$ZELTO_BIN_DIR/zelto" >"$home/zelto.log" 2>&1 &
track_pid $!
win=$(wait_for_window Vessamo 15) || fail "no manager window"
xdotool windowactivate --sync "$win" 2>/dev/null || true
wait_until 10 probe tree >/dev/null || fail "the manager is not on the accessibility bus"

# The tree: the form's controls with their names and roles; no focusable control without a name.
probe tree >"$DESK_DIR/tree.txt"
for want in '(text|entry)\|Day\|' '(text|entry)\|Month\|' '(text|entry)\|Year\|' '(text|entry)\|Note\|' \
  '(text|entry)\|Days in advance\|' 'push button\|Custom periodicity' 'push button\|REMEMBER  IT\|' \
  'spin button\|(Browse events|New event)\|' '(panel|grouping)\|Event\|'; do
  grep -Eq -- " $want" "$DESK_DIR/tree.txt" || fail "no '$want' in the tree: $(cat "$DESK_DIR/tree.txt")"
done
unnamed=$(probe unnamed)
[ -z "$unnamed" ] || fail "focusable objects without a name: $unnamed"

# The form opens on the day field; month-first, Tab goes month, day, year as the fields stand.
expect_focus '^(text|entry)\|Day\|' "the start"
key shift+Tab
expect_focus '^(text|entry)\|Month\|' "Shift+Tab from the day"
key Tab Tab
expect_focus '^(text|entry)\|Year\|' "Tab, Tab"
key Tab
expect_focus '^(text|entry)\|Note\|' "Tab"
xdotool type --delay 20 "Water the plants"
key Tab Tab Tab
expect_focus '^radio button\|ONCE\|' "Tab to the frequency"
# Arrows move among the frequency buttons and choose: ANNUALY below ONCE, OTHER right of it.
key Down Right
expect_focus '^radio button\|OTHER\|' "Down, Right"
key Tab
expect_focus '^push button\|Custom periodicity: Specify\.\.\.\|' "Tab to the periodicity label"
key space
wait_for_window 'Custom Periodicities' 10 >/dev/null || fail "Space on the label did not open the dialog"
expect_focus '^radio button\|Daily\|' "the dialog opening"
key Down
expect_focus '^radio button\|After every:\|' "Down"
key Tab
expect_focus '^(text|entry)\|Count\|' "Tab"
key Tab Tab
expect_focus '^combo box\|Unit\|' "Tab, Tab"
key Home Down # Days, then Weeks
wait_until 5 focused_is '^combo box\|Unit\|' || fail "the unit list lost the focus"
key Return
wait_until 5 window_hidden 'Custom Periodicities' || fail "Enter did not close the dialog"
expect_focus '^push button\|Custom periodicity: 2 - Weeks\|' "OK"
key Tab
expect_focus '^push button\|REMEMBER  IT\|' "Tab"
key space
expect_focus '^(text|entry)\|Day\. Event added\. New event\|' "REMEMBER  IT"

# To the periodic list and through it with the browse spinner to the new event.
for _ in $(seq 1 12); do
  focused_is '^push button\|Periodic Events' && break
  key Tab
done
expect_focus '^push button\|Periodic Events\|' "Tab to the list button"
key space
expect_focus '^push button\|Periodic Events\. Event 1 of 2, ' "Space on the list button"
key Tab Tab
expect_focus '^spin button\|Event 1 of 2, .*\|1$' "Tab to the browse spinner"
found=""
for _ in 1 2; do
  focused_is 'Water the plants' && { found=1; break; }
  key Down
  expect_focus '^spin button\|(Event 2 of 2|No further event\. Event 2 of 2), .*\|2$' "Down"
done
focused_is 'Water the plants' || [ -n "$found" ] || fail "the new event was not stepped to: $(focused)"
desk_log "the OTHER event was entered and stepped to by keyboard alone"
