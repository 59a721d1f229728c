#!/usr/bin/env bash
# A new user turns graphic text into word art and edits its text, through the
# real program on an X server: "Fete" typed in graphic-text mode; a right
# click on it offers "Transformer en tags...", whose dialog's OK puts word art
# in its place; a right click on the word art offers "Éditer le texte...",
# whose dialog takes "Noel"; Ctrl+Z gives "Fete" back, Ctrl+Y "Noel". The
# saved document holds the word art in place of the plain text.
#
#   user-tags-graphic-text.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/tag.qvs
# Pixels that differ over the text.
word() { compare -metric AE -crop 300x140+560+260 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

start_new_document
type_graphic_text "Fete" 600 300 360 Escape
click 31 180   # the selection tool
click 1000 600 # nothing selected
shot 1-text

xdotool mousemove 615 325 click 3 && sleep 1
shot 2-menu
click 708 392 # "Transformer en tags..."
wait_window "Tags"
shot 3-dialog
xdotool key Return && sleep 1
click 1000 600
shot 4-tagged
[ "$(word 1-text 4-tagged)" -gt 500 ] || fail "the word art does not show"

xdotool mousemove 615 325 click 3 && sleep 1
shot 5-tag-menu
click 690 335 # "Éditer le texte..."
wait_window "Modifier la valeur"
xdotool key ctrl+a
xdotool type --delay 60 "Noel"
shot 6-edit
click 690 388 # OK
sleep 0.6
click 1000 600
shot 7-edited
[ "$(word 4-tagged 7-edited)" -gt 200 ] || fail "the new text does not show"
xdotool key ctrl+z && sleep 1
click 1000 600
shot 8-undone
[ "$(word 4-tagged 8-undone)" -lt 50 ] || fail "the undo does not give the first text back"
xdotool key ctrl+y && sleep 1
click 1000 600
shot 9-redone
[ "$(word 7-edited 9-redone)" -lt 50 ] || fail "the redo does not give the new text back"

save_as "$doc"
quit_program
"$qvsdump" "$doc" >"$work/dump.txt"
grep -q "CTag" "$work/dump.txt" || { cat "$work/dump.txt" >&2; fail "no word art saved"; }
grep -q 'graphic text "Fete"' "$work/dump.txt" && fail "the plain graphic text is saved beside the word art"
echo PASS
