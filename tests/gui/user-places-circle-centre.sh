#!/usr/bin/env bash
# A new user puts a graphic text on a circle ("Déformations" > "Cercle" from
# its menu) and reads and types the circle's centre in its "Paramètres" box
# as the rulers count: from the sheet's corner. The x and y fields first
# read where the circle's centre is on the rulers (not its radius); x = 10
# and y = 12 typed put the centre at 10 cm and 12 cm on the rulers.
#
#   user-places-circle-centre.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the layout of user-types-sphere-radius.sh: the
# sheet's corner at (508.5, 214.5), 44.6 % of 96 pixels an inch).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
# The red circle's centre on the page, in pixels: "X Y".
circle_centre() {
  convert "$work/$1.png" -crop 700x560+420+180 +repage -fuzz 20% -fill black +opaque 'rgb(200,0,0)' \
    -fill white -opaque 'rgb(200,0,0)' -trim -format "%[fx:420+page.x+w/2] %[fx:180+page.y+h/2]\n" info:
}
# Pixels to ruler centimetres, from the sheet's corner.
to_cm() { awk -v p="$1" -v o="$2" 'BEGIN { printf "%.2f", (p - o) / (0.446 * 96 / 2.54) }'; }
# A field of the box, through the clipboard.
field() {
  click "$1" "$2"
  xdotool key ctrl+a ctrl+c && sleep 0.3
  xclip -selection clipboard -o
}
near() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a - b < 0.15 && b - a < 0.15) }'; }

start_new_document
type_graphic_text "Bonjour"
select_graphic_text
open_deformations_menu
click 1060 326 # "Cercle"
wait_window "Paramètres"
xdotool mousemove 1100 700
sleep 0.5
shot 1-circle
read -r cx cy < <(circle_centre 1-circle)
x=$(field 225 301) y=$(field 225 328)
echo "the centre on the page: $(to_cm "$cx" 508.5), $(to_cm "$cy" 214.5) cm; the fields: $x, $y"
near "$x" "$(to_cm "$cx" 508.5)" && near "$y" "$(to_cm "$cy" 214.5)" ||
  fail "the centre fields read $x, $y, not the rulers' $(to_cm "$cx" 508.5), $(to_cm "$cy" 214.5)"

click 225 301
xdotool key ctrl+a && xdotool type --delay 60 "10"
click 225 328
xdotool key ctrl+a && xdotool type --delay 60 "12"
xdotool mousemove 1100 700
sleep 0.8
shot 2-typed
read -r cx cy < <(circle_centre 2-typed)
near "$(to_cm "$cx" 508.5)" 10 && near "$(to_cm "$cy" 214.5)" 12 ||
  fail "x = 10 and y = 12 put the centre at $(to_cm "$cx" 508.5), $(to_cm "$cy" 214.5) cm on the rulers"
xdotool key Return # "Valider"
sleep 0.5

echo PASS
