#!/usr/bin/env bash
# Runs a window-system test on an X server of its own, like xvfb-run, but
# Xvfb picks a free display itself (-displayfd): any number of tests, from
# any number of checkouts, can start at the same moment without racing for
# a display number. How many run at once is ctest's choice (scripts/test.sh).
# A light window manager runs on the server as on a desktop
# (PAVO_GUI_WM=openbox, the default), or none (PAVO_GUI_WM=none), and a
# settings daemon publishes the desktop's settings: the caret does not
# blink, so that screens taken at any moment compare alike.
#   xvfb-lane.sh [-a] [-s "SERVER ARGUMENTS"] COMMAND...
set -uo pipefail
server_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -a) shift ;;
    -s) read -ra server_args <<<"$2"; shift 2 ;;
    *) break ;;
  esac
done

dir=$(mktemp -d)
server=
manager=
settings=
cleanup() {
  [ -n "$settings" ] && kill "$settings" 2>/dev/null && wait "$settings" 2>/dev/null
  [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# The server reads every cookie of its file whatever the display, so one
# written before the number is known lets only this test's clients in.
cookie=$(mcookie)
xauth -q -f "$dir/auth" add :0 . "$cookie" 2>/dev/null
mkfifo "$dir/display"
# The server ends with this script even when a timeout kills it outright.
# -noreset: by default it resets when its last client leaves, and a program
# started again within a test (or xdotool between two programs) that
# connects during the reset is refused, which Qt ends with an abort.
setpriv --pdeathsig TERM Xvfb -displayfd 3 -nolisten tcp -noreset -auth "$dir/auth" "${server_args[@]}" \
  3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
# The number arrives once the server accepts clients; nothing if it failed.
read -r number <"$dir/display"
if [ -z "${number:-}" ]; then
  echo "xvfb-lane: the X server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
xauth -q -f "$dir/auth" add ":$number" . "$cookie"
export DISPLAY=":$number" XAUTHORITY="$dir/auth"

case "${PAVO_GUI_WM:-openbox}" in
  none) ;;
  openbox)
    command -v openbox >/dev/null || { echo "xvfb-lane: openbox is not installed (PAVO_GUI_WM=none runs without)" >&2; exit 1; }
    XDG_CACHE_HOME="$dir/cache" XDG_CONFIG_HOME="$dir/config" setpriv --pdeathsig TERM \
      openbox --sm-disable --config-file "$(cd "$(dirname "$0")" && pwd)/openbox-rc.xml" >"$dir/wm.log" 2>&1 &
    manager=$!
    # Managing once it names itself on the root window.
    for _ in $(seq 1 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      kill -0 "$manager" 2>/dev/null || break
      sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
      { echo "xvfb-lane: the window manager did not start:" >&2; cat "$dir/wm.log" >&2; exit 1; }
    ;;
  *) echo "xvfb-lane: unknown PAVO_GUI_WM \"$PAVO_GUI_WM\" (openbox or none)" >&2; exit 1 ;;
esac

command -v xsettingsd >/dev/null || { echo "xvfb-lane: xsettingsd is not installed" >&2; exit 1; }
printf 'Net/CursorBlink 0\n' >"$dir/xsettings.conf"
setpriv --pdeathsig TERM xsettingsd -c "$dir/xsettings.conf" >"$dir/xsettings.log" 2>&1 &
settings=$!
# Published once it owns the screen's settings selection.
for _ in $(seq 1 100); do
  grep -q "Took ownership" "$dir/xsettings.log" && break
  kill -0 "$settings" 2>/dev/null || break
  sleep 0.05
done
grep -q "Took ownership" "$dir/xsettings.log" ||
  { echo "xvfb-lane: the settings daemon did not start:" >&2; cat "$dir/xsettings.log" >&2; exit 1; }
"$@"
