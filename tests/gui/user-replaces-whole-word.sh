#!/usr/bin/env bash
# A new user replaces a word, whole words only, through the real program on
# an X server with the window system's mouse and keys: a new document,
# zoomed in, a text frame (Ctrl+F3, a click answered "Oui") reading
# "maison maisonnette", the style bar's find-and-replace button, "maison"
# typed, "villa" typed as its replacement, "Mot entier seulement" ticked,
# "Remplacer tout". The page must read "villa maisonnette" (the longer word
# untouched), and one Ctrl+Z bring back what was typed. Then "©" is chosen
# with the arrow keys in the style bar's "Symboles textuels" and "Insérer"
# puts it at the caret: the saved frame reads "maison maisonnette©".
#
#   user-replaces-whole-word.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the same layout as user-edits-text.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"

# Pixels that differ between two screens along the frame's first line.
line_differs() {
  compare -metric AE -crop 600x50+290+295 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}

start_new_document
xdotool mousemove 640 450 key ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add
sleep 0.8
xdotool key ctrl+F3
sleep 0.5
click 300 300 # the question of a frame made by a click
xdotool key Return # "Oui"
sleep 0.8
xdotool type --delay 40 "maison maisonnette"
sleep 0.8
shot 1-typed

click 702 79 # the style bar's "Chercher et remplacer" button
wait_window "Chercher et remplacer"
xdotool type --delay 40 "maison" # the focus starts in "Chercher"
click 613 345                    # "Remplacer par"
xdotool type --delay 40 "villa"
click 544 401 # "Mot entier seulement"
shot 2-dialog
click 756 373 # "Remplacer tout"
sleep 1
xdotool mousemove 700 600
sleep 0.5
shot 3-replaced
# "villa maisonnette" ends near x 550; "maison maisonnette" ran on to 600,
# a replaced "maisonnette" would end before 520.
[ "$(darkest 3-replaced 20x30+525+305)" -lt 20000 ] || fail "the longer word was replaced too"
[ "$(darkest 3-replaced 40x30+560+305)" -gt 50000 ] || fail "the first word was not replaced"

xdotool key ctrl+z
sleep 0.8
shot 4-undone
[ "$(line_differs 1-typed 4-undone)" -lt 150 ] || fail "Ctrl+Z does not bring back the typed text"

xdotool key End && sleep 0.3
click 540 79 # the style bar's "Insérer un symbole"
wait_window "Symboles textuels"
click 390 299 # the first cell, the space (32)
for _ in 1 2 3 4 5 6 7 8; do xdotool key Down; sleep 0.05; done  # 160
for _ in 1 2 3 4 5 6 7 8 9; do xdotool key Right; sleep 0.05; done # 169
sleep 0.4
shot 5-symbol
click 754 448 # "Insérer"
sleep 0.8
click 840 448 # "Fermer"
sleep 0.8
xdotool key Escape && sleep 0.5
save_as "$work/symbol.qvs"
"$qvsdump" "$work/symbol.qvs" | grep -q 'text frame 0 of 1: "maison maisonnette©' ||
  fail "the symbol is not at the caret: $("$qvsdump" "$work/symbol.qvs" | grep 'text frame')"
echo "PASS"
