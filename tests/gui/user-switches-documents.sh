#!/usr/bin/env bash
# A new user leaves a document for another in the middle of typing, through
# the real program on an X server with the window system's keys and mouse:
# with two documents open, "Été" typed in a text frame of the first, the
# object manager (F9) open beside it; "Fenêtre" > "2" brings the second
# forward, which hides the first one's object manager and ends its text
# edit; "Fenêtre" > "1" brings the first one back with its manager. Saved,
# the frame holds "Été".
#
#   user-switches-documents.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/été.qvs
manager_shown() { xdotool search --onlyvisible --name "^Gestion des objets$" >/dev/null 2>&1; }

window_menu() { click 613 8 && sleep 0.5 && xdotool key "$1" && sleep 1.5; } # "Fenêtre" > "1", "2"...

start_new_document
xdotool key ctrl+n && sleep 1.5      # a second document
window_menu 1                        # back to the first
xdotool search --onlyvisible --name "\[Pavonel1[] ]" >/dev/null 2>&1 || fail "the first document did not come forward"
click 32 227 && drag 560 420 800 480 # a text frame
xdotool type --delay 30 "Été"
xdotool key F9
wait_window "^Gestion des objets$"
shot 1-typing-with-manager

window_menu 2
shot 2-second-document
xdotool search --onlyvisible --name "\[Pavonel2[] ]" >/dev/null 2>&1 || fail "the second document did not come forward"
! manager_shown || fail "the first document's object manager stays over the second one"

window_menu 1
shot 3-first-again
xdotool search --onlyvisible --name "\[Pavonel1[] ]" >/dev/null 2>&1 || fail "the first document did not come back"
manager_shown || fail "the object manager did not come back with its document"
click 31 180 && click 1100 700      # the selection tool, nothing selected
save_as "$doc"
dump=$("$qvsdump" "$doc")
grep -q 'text frame 0 of 1: "Été\\r"' <<<"$dump" || fail "the frame holds otherwise: $(grep "text frame" <<<"$dump")"
echo PASS
