#!/usr/bin/env bash
# Runs a window-system test on an X server of its own, like xvfb-run, but
# Xvfb picks a free display itself (-displayfd): any number of tests, from
# any number of checkouts, can start at the same moment without racing for
# a display number. How many run at once is ctest's choice (scripts/test.sh).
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
cleanup() {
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
"$@"
