#!/usr/bin/env bash
# A new user checks the spelling of a text frame through the menu: on a new
# document a frame holding "Une maisson blanche" is typed; "Objet" >
# "Outils linguistiques" > "Vérificateur orthographique..." stops on
# "maisson" with "maison" as its first suggestion; "&Remplacer" ends the check
# with "La vérification orthographique est terminée.". The saved file must
# read "Une maison blanche".
#
#   user-checks-spelling.sh PAVONEL QVSDUMP [SHOT_DIR]
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/spelled.qvs

start_new_document
type_in_new_frame "Une maisson blanche"
shot 1-typed
xdotool key alt+o && sleep 0.7 # "&Objet"
xdotool key u && sleep 0.5     # "O&utils linguistiques"
shot 2-menu
xdotool key v && sleep 2       # "&Vérificateur orthographique..."
shot 3-dialog
wait_window "rification orthographique"
[ "$(differ 1-typed 3-dialog)" != 0 ] || fail "no spelling dialog"
xdotool key alt+r && sleep 1   # "&Remplacer"
shot 4-finished
xdotool key Return && sleep 1  # the finished message
shot 5-corrected
save_as "$doc"
sleep 1
[ -z "$shots" ] || cp "$doc" "$shots/"
"$qvsdump" "$doc" 2>/dev/null | grep "text frame" | tee "$work/text.txt"
grep -q 'text frame 0 of 1: "Une maison blanche\\r"' "$work/text.txt" || fail "the frame does not read \"Une maison blanche\""
echo "PASS"
