#!/usr/bin/env bash
# A new user turns a label sheet, through the real program on an X server
# with the window system's keys and mouse: a document on Avery-7160 sheets
# (three columns of seven labels), "Page" > "&Rotation de la page..." at
# 90°, OK. The view drawn after the turn is the one a full repaint draws
# (another document opened over it, then closed): no label of the grid is left unturned.
#
#   user-turns-a-label-sheet.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
view_differs() { compare -metric AE -crop 1150x580+105+170 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

# "Démarrer à partir d'un papier Pavonel", "Étiquettes", "17 à 24 par
# feuille", Avery-7160.
start_on_avery_sheet
xdotool mousemove 1200 720 && sleep 0.5
shot 1-sheet

click 274 8 && xdotool key r             # "Page" > "&Rotation de la page..."
wait_window "^Rotation de la page$"
xdotool key alt+9 && sleep 0.3           # "&90°"
xdotool key Return && sleep 1.5
xdotool mousemove 1200 720 && sleep 0.5
shot 2-turned
[ "$(view_differs 1-sheet 2-turned)" -gt 2000 ] || fail "the page did not turn"

# A full repaint at the same zoom: another document over it, then closed.
xdotool key ctrl+n && sleep 1.5
click 45 8 && xdotool key f && sleep 1.5  # "Fichier" > "&Fermer"
xdotool mousemove 1200 721 && sleep 0.5
shot 3-repainted
[ "$(view_differs 2-turned 3-repainted)" -lt 40 ] ||
  fail "the turned view differs from its full repaint by $(view_differs 2-turned 3-repainted) pixels"
echo PASS
