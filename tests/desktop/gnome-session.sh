# A private GNOME Shell (Debian's, headless) for tests of the real programs: its own session bus, a
# stand-in system bus, runtime folder and home, a virtual monitor, Xwayland beside it. Observed through
# the shell's own D-Bus interfaces (org.gnome.Shell.Eval needs --unsafe-mode, which only this private
# shell gets). Sourced after desktop-session.sh; every wait is bounded, the shell's readiness is polled.
#
#   start_gnome [--appindicator]   # exports WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS; sets GNOME_X_DISPLAY
#                                  # and GNOME_XAUTHORITY (the Xwayland display and its cookie)
#   shell_eval 'JS'                # prints the value the expression gave (a string), false on error
#   gnome_windows                  # "title|minimized|focus|client" a line (client: wayland or x11)
#   gnome_notices                  # "title|body|urgency|actions" a line
#   gnome_press 'SUMMARY-PART' 'ACTION'   # presses a notification's button as a click does
#   gnome_shot FILE.png            # the screen, through org.gnome.Shell.Screenshot

GNOME_PID=""

# Mutter puts Xwayland's socket into /tmp/.X11-unix and wants that folder world-writable and sticky, as
# every X server leaves it; one made under a restrictive umask is set right when it is ours.
gnome_x11_folder() {
  if [ ! -d /tmp/.X11-unix ]; then
    mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || true
    chmod 1777 /tmp/.X11-unix 2>/dev/null || true
  elif [ "$(stat -c %a /tmp/.X11-unix)" != 1777 ] && [ -O /tmp/.X11-unix ]; then
    chmod 1777 /tmp/.X11-unix
  fi
  [ "$(stat -c %a /tmp/.X11-unix 2>/dev/null)" = 1777 ] ||
    fail "/tmp/.X11-unix is not mode 1777 (Xwayland cannot start under GNOME Shell)"
}

start_gnome() {
  start_private_folder
  start_pulse
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
  gnome_x11_folder

  # The session bus starts the services the shell asks for (its notification service runs on gjs).
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$DESK_DIR/bus" \
    --print-address=1 >"$DESK_DIR/bus.address" 2>"$DESK_DIR/bus.log" &
  track_pid $!
  wait_until 10 test -s "$DESK_DIR/bus.address" || fail "no session bus"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$DESK_DIR/bus.address")

  # The shell wants a system bus; nothing needs to answer on it.
  start_system_bus

  if [ "${1:-}" = --appindicator ]; then
    # Written into the private home's dconf database before the shell reads it.
    gsettings set org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com']" ||
      fail "cannot enable the AppIndicator extension"
    gsettings set org.gnome.shell disable-user-extensions false
  fi
  # No welcome tour, no screen lock while the test runs.
  gsettings set org.gnome.desktop.session idle-delay 0 2>/dev/null || true

  # RUNNING_UNDER_GDM puts Xwayland on display :1024, away from the displays of Xvfb-based tests.
  export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
  RUNNING_UNDER_GDM=1 gnome-shell --headless --wayland --virtual-monitor 1280x800 --unsafe-mode \
    >"$DESK_DIR/gnome-shell.log" 2>&1 &
  GNOME_PID=$!
  track_pid "$GNOME_PID"
  local t0
  t0=$(date +%s%N)
  wait_until 60 gnome_ready || fail "GNOME Shell did not come up: $(tail -n 5 "$DESK_DIR/gnome-shell.log")"
  GNOME_READY_MS=$((($(date +%s%N) - t0) / 1000000))
  # The session starts in the overview; the desktop as a user then sees it.
  shell_eval 'Main.overview.hide()' >/dev/null || true
  export WAYLAND_DISPLAY
  WAYLAND_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && ls wayland-* 2>/dev/null | grep -v lock | head -n1)
  [ -n "$WAYLAND_DISPLAY" ] || fail "no Wayland socket of the shell"
  GNOME_X_DISPLAY=$(shell_eval 'GLib.getenv("DISPLAY")')
  [ -n "$GNOME_X_DISPLAY" ] || fail "no Xwayland display"
  # Xwayland lets in only the clients that hold mutter's cookie.
  GNOME_XAUTHORITY=$(shell_eval 'GLib.getenv("XAUTHORITY")')
  if [ "${1:-}" = --appindicator ]; then
    wait_until 20 bus_has_name org.kde.StatusNotifierWatcher || fail "the AppIndicator extension did not start"
  fi
  desk_log "GNOME Shell ready in ${GNOME_READY_MS} ms (Wayland $WAYLAND_DISPLAY, X $GNOME_X_DISPLAY)"
}

bus_has_name() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
}

gnome_ready() {
  [ "$(shell_eval 'String(Main.layoutManager._startingUp)')" = false ]
}

# shell_eval JS: the value of JS in the shell, as a string; fails when the shell reports an error.
shell_eval() {
  local out
  out=$(timeout 10 gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1" 2>/dev/null) || return 1
  case $out in
  "(true, "*) ;;
  *) return 1 ;;
  esac
  # (true, 'value'): GVariant's quoting is Python's; a JSON string (what Eval gives for a string) unquoted.
  python3 -c 'import ast, json, sys
v = ast.literal_eval(sys.argv[1][len("(true, "):-1])
try:
    j = json.loads(v)
    print(j if isinstance(j, str) else v)
except ValueError:
    print(v)' "$out"
}

gnome_windows() {
  shell_eval 'global.get_window_actors().map(a => a.meta_window).map(w => [w.get_title(), w.minimized,
    w.has_focus(), w.get_client_type() === 0 ? "wayland" : "x11"].join("|")).join(String.fromCharCode(10))'
}
gnome_window_count() { gnome_windows | grep -c "^$1|" || true; }
gnome_window_shown() { gnome_windows | grep -q "^$1|false|"; }

gnome_notices() {
  shell_eval 'Main.messageTray.getSources().flatMap(s => s.notifications).map(n => [n.title,
    n.bannerBodyText, n.urgency, n.actions.map(a => a.label).join(",")].join("|")).join(String.fromCharCode(10))'
}
gnome_has_notice() { gnome_notices | grep -q -- "$1"; }

# gnome_press SUMMARY-PART LABEL: the button of the first notification whose title holds SUMMARY-PART.
gnome_press() {
  shell_eval "(() => { const n = Main.messageTray.getSources().flatMap(s => s.notifications)
    .find(n => n.title.includes('$1')); const a = n && n.actions.find(a => a.label === '$2');
    if (!a) return 'none'; a.callback(); return 'pressed'; })()" | grep -q pressed
}

gnome_shot() {
  timeout 20 gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.Screenshot false false "$1" >/dev/null
}
