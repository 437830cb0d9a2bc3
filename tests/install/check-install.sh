#!/usr/bin/env bash
# Installs a build into a temporary prefix, checks the installed tree, and runs the installed programs
# as a user would: ZELTO_HOME unset, HOME a fresh temporary folder. Each program's first start must
# create the program folder under $XDG_DATA_HOME/zelto/ with the shipped "Sounds" and "Help" in it.
# Usage: check-install.sh BUILD_DIR
set -uo pipefail
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
build=$(cd "${1:?usage: check-install.sh BUILD_DIR}" && pwd)

work=$(mktemp -d /tmp/zelto-install.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok:   $*"; }

prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

# --- the installed tree
for exe in zelto pirko zeltoctl zelto-sync; do
  [ -x "$prefix/bin/$exe" ] && ok "bin/$exe" || fail "bin/$exe is missing or not executable"
done
share=$prefix/share
shipped_sounds=$(find "$share/zelto/Sounds" -maxdepth 1 -type f -iname '*.wav' 2>/dev/null | wc -l)
[ "$shipped_sounds" -gt 0 ] && ok "share/zelto/Sounds: $shipped_sounds sounds" || fail "share/zelto/Sounds holds no sounds"
[ -f "$share/zelto/Help/welcome.htm" ] && ok "share/zelto/Help/welcome.htm" || fail "share/zelto/Help/welcome.htm missing"
for f in applications/zelto.desktop applications/pirko.desktop metainfo/org.zelto.vessamo.metainfo.xml \
  man/man1/zelto.1.gz man/man1/pirko.1.gz man/man1/zeltoctl.1.gz \
  doc/zelto/copyright doc/zelto/changelog.gz \
  icons/hicolor/scalable/apps/zelto.svg icons/hicolor/scalable/apps/pirko.svg \
  icons/hicolor/scalable/status/pirko-tray.svg; do
  [ -s "$share/$f" ] && ok "share/$f" || fail "share/$f missing"
done
for size in 16 22 24 32 48 64 128 256; do
  for icon in apps/zelto apps/pirko; do
    png=$share/icons/hicolor/${size}x${size}/$icon.png
    # The PNG must really be that size: a mislabelled icon is blurred or cut by the desktop.
    if [ -f "$png" ] && [ "$(identify -format '%w x %h' "$png" 2>/dev/null)" = "$size x $size" ]; then :; else
      fail "icons/hicolor/${size}x${size}/$icon.png missing or not ${size}x${size}"
    fi
  done
done
ok "icons in every size"
# The sync timer's service starts the installed zeltoctl; the timer is shipped, never enabled.
units=$prefix/lib/systemd/user
exec_sync=$(sed -n 's/^ExecStart=//p' "$units/zelto-sync.service" 2>/dev/null)
# (the path is the configured prefix's: /usr/bin in the package, whatever --prefix this install used)
case "$exec_sync" in
  /*/bin/zeltoctl\ sync) ok "zelto-sync.service starts $exec_sync" ;;
  *) fail "zelto-sync.service starts '$exec_sync'" ;;
esac
grep -q '^OnUnitActiveSec=' "$units/zelto-sync.timer" 2>/dev/null && ok "zelto-sync.timer" || fail "zelto-sync.timer missing"
grep -q '^Name=Vessamo$' "$share/applications/zelto.desktop" || fail "zelto.desktop is not named Vessamo"
grep -q '^Name=Zelto Me$' "$share/applications/pirko.desktop" || fail "pirko.desktop is not named Zelto Me"
grep -q '^Comment=.*StartUp Module' "$share/applications/pirko.desktop" || fail "pirko.desktop does not mention the StartUp Module"
for entry in zelto pirko; do
  exec_name=$(sed -n 's/^Exec=//p' "$share/applications/$entry.desktop")
  [ -x "$prefix/bin/$exec_name" ] || fail "$entry.desktop starts '$exec_name', which is not installed"
done
for page in zelto pirko zeltoctl; do
  if ! zcat "$share/man/man1/$page.1.gz" | grep -q '^\.SH NAME'; then fail "man page $page.1 is not a man page"; fi
done

# --- validators
if out=$(desktop-file-validate "$share/applications/zelto.desktop" "$share/applications/pirko.desktop" 2>&1) &&
  [ -z "$out" ]; then
  ok "desktop-file-validate clean"
else
  fail "desktop-file-validate: $out"
fi
if out=$(appstreamcli validate --no-net --pedantic "$share/metainfo/org.zelto.vessamo.metainfo.xml" 2>&1) &&
  ! grep -qE '^[EWIP]:' <<<"$out"; then
  ok "appstreamcli validate clean"
else
  fail "appstreamcli validate: $out"
fi

# --- first starts. Each run gets a fresh home; nothing of this machine's environment may point the
# programs elsewhere.
user_env() { # user_env HOME_DIR: the environment of a user without ZELTO_HOME or XDG overrides
  echo env -u ZELTO_HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$1"
}

# check_folder DIR WHO [events]: the program folder exists with the shipped sounds and the help, and
# with the events file when the third argument is given (the programs' start-up creates it)
check_folder() {
  local dir=$1 who=$2 events=${3:-}
  local n
  n=$(find "$dir/Sounds" -maxdepth 1 -type f -iname '*.wav' 2>/dev/null | wc -l)
  [ "$n" -eq "$shipped_sounds" ] && ok "$who: Sounds copied ($n)" || fail "$who: $n of $shipped_sounds sounds in $dir/Sounds"
  [ -f "$dir/Help/welcome.htm" ] && ok "$who: Help copied" || fail "$who: no Help/welcome.htm in $dir"
  [ -z "$events" ] && return
  if find "$dir" -maxdepth 1 -iname 'events.zlt' | grep -q .; then ok "$who: events file created"; else
    fail "$who: no events file in $dir"
  fi
}

# wait_for_events DIR PID: waits up to 30 s for the events file to appear while PID lives
wait_for_events() {
  local dir=$1 pid=$2
  for _ in $(seq 300); do
    find "$dir" -maxdepth 1 -iname 'events.zlt' 2>/dev/null | grep -q . && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# zeltoctl: runs to its end on the default program folder. It reads the events file but, unlike the
# programs, does not create it, so only the folder is checked.
home=$work/home-zeltoctl
mkdir -p "$home"
$(user_env "$home") "$prefix/bin/zeltoctl" list >/dev/null 2>&1
check_folder "$home/.local/share/zelto" zeltoctl
[ -e "$prefix/bin/Events.zlt" ] || [ -e "$prefix/bin/events.zlt" ] && fail "zeltoctl wrote into the installed bin/"
# export runs the helper in lib/zelto/: an empty events file gives an empty calendar.
: >"$home/.local/share/zelto/Events.zlt"
if $(user_env "$home") "$prefix/bin/zeltoctl" export 2>"$work/export.err" | grep -q '^BEGIN:VCALENDAR'; then
  ok "zeltoctl export through lib/zelto/zeltoctl-ical"
else
  fail "zeltoctl export: $(cat "$work/export.err")"
fi

# XDG_DATA_HOME moves the program folder.
home=$work/home-xdg
mkdir -p "$home"
env -u ZELTO_HOME HOME="$home" XDG_DATA_HOME="$home/data" "$prefix/bin/zeltoctl" list >/dev/null 2>&1
check_folder "$home/data/zelto" "zeltoctl with XDG_DATA_HOME"

# The GUI programs do not end by themselves: each is started, watched until its program folder is
# complete, then ended. A program that dies on its own before that is a failure.
for exe in zelto pirko; do
  home=$work/home-$exe
  mkdir -p "$home"
  $(user_env "$home") "$prefix/bin/$exe" >"$work/$exe.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  if wait_for_events "$home/.local/share/zelto" "$pid"; then
    sleep 0.5
    if kill -0 "$pid" 2>/dev/null; then ok "$exe runs"; else
      wait "$pid"
      fail "$exe ended by itself with status $? ($(head -c 400 "$work/$exe.log"))"
    fi
    check_folder "$home/.local/share/zelto" "$exe" events
  else
    fail "$exe did not create its program folder ($(head -c 400 "$work/$exe.log"))"
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done

# Qt Multimedia and Qt Print Support are not loaded with the programs: the installed modules bring them at
# the first sound or print. pirko plays its count sound at start, so it must load the installed one.
for exe in zelto pirko; do
  if readelf -d "$prefix/bin/$exe" | grep -qE 'Qt6(Multimedia|PrintSupport)'; then
    fail "bin/$exe loads Qt Multimedia or Qt Print Support at start"
  else ok "bin/$exe starts without Qt Multimedia and Qt Print Support"; fi
done
for module in libzelto_sound.so libzelto_print.so; do
  found=$(find "$prefix" -name "$module" -path '*/zelto/*' | head -n 1)
  [ -n "$found" ] && ok "module ${found#"$prefix"/}" || fail "module $module is not installed"
done
home=$work/home-module
mkdir -p "$home/.local/share/zelto"
cp "$(dirname "$0")/../fixtures/list-sample.zlt" "$home/.local/share/zelto/Events.zlt"
$(user_env "$home") ZELTO_QUIT_AFTER_START=1 LD_DEBUG=files timeout 60 "$prefix/bin/pirko" >"$work/loads.log" 2>&1
if grep -q "file=$prefix/.*/libzelto_sound.so .*generating link map" "$work/loads.log"; then
  ok "pirko loads the installed sound module for its count sound"
else
  fail "pirko did not load the sound module from $prefix"
fi

# The user's own files are never overwritten by a later start.
home=$work/home-zeltoctl
folder=$home/.local/share/zelto
any_sound=$(find "$folder/Sounds" -maxdepth 1 -type f -iname '*.wav' | head -n 1)
echo "my own sound" >"$any_sound"
echo "<p>my notes</p>" >"$folder/Help/welcome.htm"
$(user_env "$home") "$prefix/bin/zeltoctl" list >/dev/null 2>&1
[ "$(cat "$any_sound")" = "my own sound" ] && [ "$(cat "$folder/Help/welcome.htm")" = "<p>my notes</p>" ] &&
  ok "a later start keeps the user's own files" || fail "a later start overwrote the user's files"

# Autostart: off by default, on writes a valid entry starting the installed pirko, off removes it.
home=$work/home-zeltoctl
entry=$home/.config/autostart/pirko.desktop
st=$($(user_env "$home") "$prefix/bin/zeltoctl" autostart status 2>&1)
[ "$st" = "off" ] && ok "autostart is off by default" || fail "autostart status on a new home: $st"
$(user_env "$home") "$prefix/bin/zeltoctl" autostart on >/dev/null 2>&1
if [ -f "$entry" ] && grep -qx "Exec=$prefix/bin/pirko" "$entry"; then ok "autostart on starts the installed pirko"; else
  fail "autostart entry: $(cat "$entry" 2>&1)"
fi
if out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ]; then ok "autostart entry validates"; else
  fail "autostart entry: desktop-file-validate: $out"
fi
$(user_env "$home") "$prefix/bin/zeltoctl" autostart off >/dev/null 2>&1
[ ! -e "$entry" ] && ok "autostart off removes the entry" || fail "autostart off left $entry"

[ "$failures" -eq 0 ] && echo "install tree: all checks passed" || echo "install tree: $failures failed"
[ "$failures" -eq 0 ]
