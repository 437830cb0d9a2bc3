#!/usr/bin/env bash
# wayland.sh BIN_DIR MAKE_EVENTS [SHOTS_DIR]
# Both programs under a headless Wayland compositor (weston, started and stopped here), once with
# XWayland, where they choose the X11 platform by themselves, and once without, where they fall back to
# Wayland natively. Each must show its window: on XWayland seen with xdotool, natively seen in the
# client's own Wayland protocol log (WAYLAND_DEBUG). With SHOTS_DIR, weston's screenshooter saves the
# screen of each run there.
set -uo pipefail
# A session bus of its own that starts no services on demand: no notification server appears unless
# started here.
if [ -z "${ZELTO_PRIVATE_BUS:-}" ]; then
  conf=$(mktemp /tmp/zelto-bus.XXXXXX)
  printf '%s\n' '<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>' \
    '<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>' \
    '<allow own="*"/></policy></busconfig>' >"$conf"
  ZELTO_PRIVATE_BUS=$conf dbus-run-session --config-file="$conf" -- bash "$0" "$@"
  rc=$?
  rm -f "$conf"
  exit $rc
fi
bin=$(cd "$1" && pwd)
make_events=$2
shots=${3:-}
for tool in weston xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps installs it)"; exit 1; }
done
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
  ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
  { echo "missing Qt's Wayland plug-in (qt6-wayland)"; exit 1; }

tmp=$(mktemp -d /tmp/zelto-wayland.XXXXXX)
export XDG_RUNTIME_DIR=$tmp/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
wait_for() {
  local n=$(($1 * 10)); shift
  for ((i = 0; i < n; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

home=$tmp/home
mkdir -p "$home"
cp -r "$bin/Sounds" "$home/"
printf '[Startup]\nAutomated=0\nSound=0\n' >"$home/Zelto.ini"
"$make_events" "$home/Events.zlt" "Water the plants" "Feed the cat"

# start_weston NAME [--xwayland]: a compositor on socket NAME; sets DISPLAY to its X server when asked.
start_weston() {
  local name=$1; shift
  : >"$tmp/$name.log"
  weston --backend=headless-backend.so --use-pixman --width=1024 --height=700 --socket="$name" \
    --idle-time=0 --debug --log="$tmp/$name.log" "$@" >/dev/null 2>&1 &
  weston_pid=$!
  pids+=($weston_pid)
  wait_for 15 test -S "$XDG_RUNTIME_DIR/$name" || return 1
  export WAYLAND_DISPLAY=$name
  unset DISPLAY
  if [ "${1:-}" = --xwayland ]; then
    wait_for 15 grep -q 'xserver listening on display' "$tmp/$name.log" || return 1
    export DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/$name.log" | head -1)
  fi
}
stop_weston() {
  kill "$weston_pid" 2>/dev/null
  wait "$weston_pid" 2>/dev/null
  unset WAYLAND_DISPLAY DISPLAY
}
# run PROGRAM: starts it with the user's platform choice left unset, its Wayland traffic logged.
run() {
  env -u QT_QPA_PLATFORM ZELTO_HOME="$home" WAYLAND_DEBUG=client "$bin/$1" >"$tmp/$1.out" 2>"$tmp/$1.err" &
  pids+=($!)
  eval "${1}_pid=$!"
}
stop() {
  local pid_var=${1}_pid
  kill "${!pid_var}" 2>/dev/null
  wait "${!pid_var}" 2>/dev/null
}
x_window() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# A toplevel with the title that the compositor configured (the client acknowledged the configure).
wayland_window() {
  grep -q "xdg_toplevel@[0-9]*\.set_title(\"$2\")" "$tmp/$1.err" && grep -q 'xdg_surface@[0-9]*\.ack_configure' "$tmp/$1.err"
}
no_wayland_window() { ! grep -q 'xdg_toplevel@' "$tmp/$1.err"; }
shoot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  (cd "$tmp" && rm -f wayland-screenshot*.png && WAYLAND_DEBUG= weston-screenshooter >/dev/null 2>&1 &&
    mv wayland-screenshot*.png "$shots/$1.png")
}

echo "== weston with XWayland: the X11 platform through XWayland"
start_weston wl-x --xwayland || { echo "weston with XWayland did not start"; sed -n 1,40p "$tmp/wl-x.log"; exit 1; }
run zelto
run pirko
check "Vessamo shows on XWayland" wait_for 20 x_window Vessamo
check "Zelto Me shows on XWayland" wait_for 20 x_window 'Zelto Me'
check "neither made a Wayland window of its own" bash -c "! grep -q 'xdg_toplevel@' '$tmp/zelto.err' '$tmp/pirko.err'"
sleep 1
shoot wayland-xwayland
stop zelto; stop pirko
stop_weston

echo "== weston without XWayland: Wayland natively"
start_weston wl-n || { echo "weston did not start"; exit 1; }
run zelto
run pirko
check "Vessamo shows natively" wait_for 20 wayland_window zelto Vessamo
check "Zelto Me shows natively" wait_for 20 wayland_window pirko 'Zelto Me'
sleep 1
check "zelto runs on" kill -0 "$zelto_pid"
check "pirko runs on" kill -0 "$pirko_pid"
shoot wayland-native
stop zelto; stop pirko
stop_weston

if [ "$failures" -ne 0 ]; then
  for f in zelto pirko; do echo "--- $f"; grep -v '^\[' "$tmp/$f.err" | tail -20; done
  exit 1
fi
