#!/usr/bin/env bash
# A new user works from the keyboard, through the real program on an X
# server with the window system's keys and mouse: with the object manager
# (F9) holding the keyboard after a click in it, Ctrl+S still saves the
# document and Ctrl+N still opens a new one; the "?" menu's "À propos de..."
# is reached by its letter, typed as on a French keyboard.
#
#   user-reaches-commands-by-keys.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/gérée.qvs

start_new_document
click 32 227 && drag 560 420 800 480 # a text frame
xdotool type --delay 30 "Été"
click 31 180 && click 1100 700       # the selection tool, nothing selected
xdotool key F9
wait_window "^Gestion des objets$"
eval "$(xdotool search --onlyvisible --name "^Gestion des objets$" getwindowgeometry --shell)"
click $((X + 60)) $((Y + 60))        # the manager takes the keyboard
shot 1-manager
[ "$(xdotool getactivewindow getwindowname 2>/dev/null || xdotool getwindowfocus getwindowname)" = "Gestion des objets" ] ||
  fail "the object manager does not hold the keyboard"

save_as "$doc"
"$qvsdump" "$doc" | grep -q 'text frame 0 of 1: "Été' || fail "Ctrl+S from the object manager saved something else"

click $((X + 60)) $((Y + 60))
xdotool key ctrl+n && sleep 1.5
shot 2-new
xdotool search --onlyvisible --name "\[Pavonel2\]" >/dev/null 2>&1 || fail "Ctrl+N from the object manager opened no document"

xdotool key alt+question && sleep 0.8 # "&?"
xdotool key agrave                      # "&À propos de..."
wait_window "^À propos de Pavonel Brisko Direvizare$"
shot 3-about
xdotool key Escape && sleep 0.5
! xdotool search --onlyvisible --name "^À propos de" >/dev/null 2>&1 || fail "the about box stays open"
echo PASS
