#!/usr/bin/env bash
# A new user's work survives a crash: with the auto-save every minute, a
# rectangle drawn on a new document, the hands kept off the keyboard and
# mouse for 70 seconds, then the program killed outright (SIGKILL). Started
# again, it says it recovered the documents (51526) and shows the rectangle.
# Then a second rectangle and a plain `kill` (SIGTERM, as at a logout): the
# program ends at once without a question, and the next start brings both
# rectangles back.
#
#   user-recovers-after-crash.sh PAVONEL [SHOT_DIR]
set -euo pipefail
pavonel=$1
qvsdump=
shots=${2:-}

source "$(dirname "$0")/session.sh"
mkdir -p "$XDG_CONFIG_HOME/Tavix"
printf '[Defaults]\nDelay=1\nAutoBack=1\n' >"$XDG_CONFIG_HOME/Tavix/Pavonel Brisko Direvizare 5.ini"

start_new_document
shot 1-new-document
click 32 320                         # the drawing mode
click 152 79 && drag 560 280 680 360 # a rectangle
click 32 180                         # the arrow
shot 2-drawn
[ "$(differ 1-new-document 2-drawn)" != 0 ] || fail "no rectangle drawn"
sleep 70
kill -9 "$app"
wait "$app" 2>/dev/null || true

# Started again: the recovery message, then the page.
restart() {
  "$pavonel" >>"$work/run.log" 2>&1 &
  app=$!
  wait_window "Pavonel"
  sleep 1
  shot "$1"
  xdotool key Return
  sleep 1.5
  shot "$2"
}
restart 3-recovery-offer 4-recovered
[ "$(differ 2-drawn 3-recovery-offer)" != 0 ] || fail "no recovery message"
[ "$(differ 1-new-document 4-recovered)" != 0 ] || fail "the recovered page is empty"

click 32 320                         # the drawing mode
click 152 79 && drag 560 420 680 500 # a second rectangle
click 32 180
shot 5-second
kill -TERM "$app"
for _ in $(seq 1 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$app" 2>/dev/null || fail "SIGTERM did not end the program"
wait "$app" 2>/dev/null || true
restart 6-recovery-offer 7-recovered
[ "$(differ 4-recovered 7-recovered)" != 0 ] || fail "the second rectangle was lost"
echo "PASS"
