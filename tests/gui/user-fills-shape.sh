#!/usr/bin/env bash
# A new user fills an ellipse with a gradient, through the real program on an
# X server with the window system's own mouse and keys: an ellipse drawn and
# picked, "&Objet > Style du re&mplissage...", the "Dégradés" tab and its
# fourth sample (the page shows the gradient behind the dialog), then the
# "Trames" tab, "OK". One undo gives the ellipse its former fill back; the
# second takes the ellipse away: the fill was one step.
#
#   user-fills-shape.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/filled.qvs

start_new_document
click 32 320                         # the pencil of the mode palette
click 267 79 && drag 560 280 720 380 # an ellipse
click 32 180                         # the arrow
click 640 330                        # the ellipse picked
shot 1-picked

xdotool key alt+o && sleep 0.4 && xdotool key m && sleep 0.3
wait_window "^Style de remplissage$"
xdotool search --onlyvisible --name "^Style de remplissage$" windowmove 880 120 && sleep 0.5
shot 2-dialog

# The tabs and samples below are those of the dialog at that place.
click 1057 144                       # "Dégradés"
shot 3-gradients
click 1092 196                       # the fourth sample
shot 4-gradient-ellipse
[ "$(differ 3-gradients 4-gradient-ellipse)" -gt 1000 ] || fail "the ellipse did not take the gradient"
click 982 144                        # "Trames"
shot 5-hatches
xdotool key Return && sleep 0.6      # "OK"
click 300 600
shot 6-ok

# One undo gives the former fill back, the next takes the ellipse away.
xdotool key ctrl+z && sleep 0.6
shot 7-undone
[ "$(differ 1-picked 7-undone)" -lt 400 ] || fail "one undo did not give the former fill back"
xdotool key ctrl+z && sleep 0.6
shot 8-undone-twice
[ "$(darkest 8-undone-twice 120x80+580+290)" -gt 30000 ] || fail "the second undo did not take the ellipse away"
echo "PASS"
