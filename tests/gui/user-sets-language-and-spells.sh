#!/usr/bin/env bash
# A new user marks a frame's text as French and corrects it: on a new
# document a frame holding "Il dit bonjuor" is typed; "Objet" > "Outils
# linguistiques" > "Langue" > "Français" gives the frame its language;
# "Vérificateur orthographique..." stops on "bonjuor", the suggestion
# "bonjour" is taken with "&Remplacer", and the check ends with its message.
# Alt+F7 on the page, which no dressing marks, changes nothing. The saved
# file must read "Il dit bonjour".
#
#   user-sets-language-and-spells.sh PAVONEL QVSDUMP [SHOT_DIR]
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/bonjour.qvs

start_new_document
type_in_new_frame "Il dit bonjuor"
xdotool key ctrl+a && sleep 0.4
shot 1-typed
xdotool key alt+o && sleep 0.7 # "&Objet"
xdotool key u && sleep 0.5     # "O&utils linguistiques"
xdotool key l && sleep 0.5     # "&Langue"
shot 2-languages
xdotool key f && sleep 0.7     # "&Français"
xdotool key alt+o && sleep 0.7
xdotool key u && sleep 0.5
xdotool key v && sleep 2       # "&Vérificateur orthographique..."
wait_window "rification orthographique"
shot 3-dialog
[ "$(differ 1-typed 3-dialog)" != 0 ] || fail "no spelling dialog"
xdotool key alt+r && sleep 1   # "&Remplacer" with the chosen suggestion
shot 4-finished
xdotool key Return && sleep 1  # the finished message
xdotool key Escape && sleep 0.5
xdotool key alt+F7 && sleep 0.7
shot 5-corrected
save_as "$doc"
sleep 1
[ -z "$shots" ] || cp "$doc" "$shots/"
"$qvsdump" "$doc" 2>/dev/null | grep "text frame" | tee "$work/text.txt"
grep -q 'text frame 0 of 1: "Il dit bonjour\\r"' "$work/text.txt" || fail "the frame does not read \"Il dit bonjour\""
echo "PASS"
