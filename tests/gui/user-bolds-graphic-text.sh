#!/usr/bin/env bash
# A new user makes part of graphic text bold and changes their mind: the "T"
# of the mode bar, a drag for the letter height, "Pavonel" typed, "vo"
# selected with Shift+Left, the text bar's "Gras"; Ctrl+Z takes the bold
# away, Ctrl+Y brings it back. Each step shows on the page; the saved
# document holds the text.
#
#   user-bolds-graphic-text.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/gras.qvs
bold=(339 79)
# Pixels that differ over the word.
word() { compare -metric AE -crop 420x120+560+270 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

start_new_document
click 31 273 # graphic-text mode
drag 600 300 600 360
xdotool type --delay 60 "Pavonel"
sleep 0.5
xdotool key Left Left Left shift+Left shift+Left
sleep 0.5
shot 1-selected
click "${bold[@]}"
sleep 0.5
shot 2-bold
[ "$(word 1-selected 2-bold)" -gt 100 ] || fail "the bold letters do not show"
xdotool key ctrl+z && sleep 0.8
shot 3-undone
[ "$(word 2-bold 3-undone)" -gt 100 ] || fail "the undo does not show"
[ "$(word 1-selected 3-undone)" -lt 50 ] || fail "the undo does not give the plain letters back"
xdotool key ctrl+y && sleep 0.8
shot 4-redone
[ "$(word 2-bold 4-redone)" -lt 50 ] || fail "the redo does not give the bold letters back"
xdotool key Escape && sleep 0.3
save_as "$doc"
quit_program
"$qvsdump" "$doc" >"$work/dump.txt"
grep -q 'graphic text "Pavonel"' "$work/dump.txt" || { cat "$work/dump.txt" >&2; fail "no graphic text saved"; }
echo PASS
