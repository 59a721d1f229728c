#!/usr/bin/env bash
# A new user stands a graphic text upright and centres it: "Pavonel" written
# with the "T" of the mode bar, the text's menu item "Texte vertical" (right
# button on the text), then the text bar's "Centrer". Each step shows on the
# page; Ctrl+Z twice brings the plain text back, and the saved document holds
# the text.
#
#   user-aligns-graphic-text.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/vertical.qvs
centre=(440 79) # the text bar's "Centrer"

start_new_document
type_graphic_text "Pavonel" 600 300 330
xdotool mousemove 1100 700
sleep 0.5
shot 1-written
xdotool mousemove 640 330 click 3
sleep 0.8
shot 2-menu
click 707 370 # "Texte vertical"
xdotool mousemove 1100 700
sleep 0.8
shot 3-vertical
[ "$(differ 1-written 3-vertical)" -gt 1500 ] || fail "the text does not stand upright"
click "${centre[@]}"
xdotool mousemove 1100 700
sleep 0.8
shot 4-centred
[ "$(differ 3-vertical 4-centred)" -gt 300 ] || fail "the text is not centred again"
xdotool key ctrl+z && sleep 0.8
xdotool key ctrl+z && sleep 0.8
shot 5-undone
[ "$(differ 1-written 5-undone)" -lt 150 ] || fail "two undos do not bring the plain text back"
xdotool key Escape && sleep 0.3
save_as "$doc"
quit_program
"$qvsdump" "$doc" >"$work/dump.txt"
grep -q 'graphic text "Pavonel"' "$work/dump.txt" || { cat "$work/dump.txt" >&2; fail "no graphic text saved"; }
echo PASS
