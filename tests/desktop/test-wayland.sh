#!/usr/bin/env bash
# Both programs under a headless Wayland compositor (weston): with XWayland they choose the X11 platform
# by themselves and their windows are X windows there; without XWayland they fall back to Wayland
# natively, seen in their own Wayland protocol logs (a toplevel with the title, the compositor's
# configure acknowledged). DESK_SHOTS: weston's screenshooter saves each screen there.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
start_private_folder
start_pulse
unset QT_QPA_PLATFORM DISPLAY

home=$(make_home)
printf '[startup]\nautomated=0\nsound=0\n' >"$home/Zelto.ini"
write_events "$home/Events.zlt" "daily:Water the plants" "daily:Feed the cat"

# start_weston NAME [--xwayland]: a compositor on socket NAME (WAYLAND_DISPLAY); with --xwayland,
# DISPLAY names its X server.
start_weston() {
  local name=$1
  shift
  weston --backend=headless-backend.so --use-pixman --width=1024 --height=700 --socket="$name" \
    --idle-time=0 --debug --log="$DESK_DIR/$name.log" "$@" >/dev/null 2>&1 &
  WESTON_PID=$!
  track_pid "$WESTON_PID"
  wait_until 15 test -S "$XDG_RUNTIME_DIR/$name" || fail "weston did not start: $(tail -n5 "$DESK_DIR/$name.log")"
  export WAYLAND_DISPLAY=$name
  if [ "${1:-}" = --xwayland ]; then
    wait_until 15 grep -q 'xserver listening on display' "$DESK_DIR/$name.log" || fail "no XWayland"
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$DESK_DIR/$name.log" | head -n1)
    export DISPLAY
  fi
}
stop_weston() {
  kill "$WESTON_PID"
  wait_until 5 desk_gone "$WESTON_PID" || fail "weston did not end"
  unset WAYLAND_DISPLAY DISPLAY
}
# run PROGRAM: started as a user starts it (no platform chosen), its Wayland requests logged.
run() {
  ZELTO_HOME=$home WAYLAND_DEBUG=client "$ZELTO_BIN_DIR/$1" >"$DESK_DIR/$1.out" 2>"$DESK_DIR/$1.err" &
  track_pid $!
  eval "${1}_pid=$!"
}
end() {
  local pid_var=${1}_pid
  kill "${!pid_var}"
  wait_until 5 desk_gone "${!pid_var}" || fail "$1 did not end"
}
wayland_window() { # PROGRAM TITLE
  grep -q "xdg_toplevel@[0-9]*\.set_title(\"$2\")" "$DESK_DIR/$1.err" &&
    grep -q 'xdg_surface@[0-9]*\.ack_configure' "$DESK_DIR/$1.err"
}
shoot() {
  [ -n "${DESK_SHOTS:-}" ] || return 0
  (cd "$DESK_DIR" && rm -f wayland-screenshot*.png && WAYLAND_DEBUG= weston-screenshooter &&
    mv wayland-screenshot*.png "$DESK_SHOTS/$1.png") || desk_log "no screenshot"
}

desk_log "== weston with XWayland"
start_weston wl-x --xwayland
run zelto
run pirko
wait_for_window Vessamo 20 >/dev/null || fail "Vessamo is not an X window on XWayland"
wait_for_window 'Zelto Me' 20 >/dev/null || fail "Zelto Me is not an X window on XWayland"
! grep -q 'xdg_toplevel@' "$DESK_DIR/zelto.err" "$DESK_DIR/pirko.err" || fail "a native Wayland window"
sleep 1
shoot wayland-xwayland
end zelto
end pirko
stop_weston

desk_log "== weston without XWayland"
start_weston wl-n
run zelto
run pirko
wait_until 20 wayland_window zelto Vessamo || fail "Vessamo shows no native window"
wait_until 20 wayland_window pirko 'Zelto Me' || fail "Zelto Me shows no native window"
holds_for 1 kill -0 "$zelto_pid" || fail "zelto ended"
kill -0 "$pirko_pid" || fail "pirko ended"
shoot wayland-native
end zelto
end pirko
stop_weston
desk_log "both programs showed their windows, through XWayland and natively"
