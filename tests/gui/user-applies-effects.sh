#!/usr/bin/env bash
# A new user places a photo with F8, right-clicks it and chooses "E&ffets",
# "&Textures...": the effects dialog opens on "Briques"; "Appliquer" then
# Escape leave bricks on the photo. The same menu's "&Supprimer les
# effets..." lists the effect. Saved, the program quit and the document
# reopened, the bricked photo is drawn again, the same.
#
#   user-applies-effects.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/briques.qvs
photo=$HOME/photo.jpg
# A photo-like picture of 1800 x 1200 pixels at 150 dots per inch.
convert -size 1800x1200 -seed 7 plasma:green-blue -blur 0x2 -density 150 -units PixelsPerInch "$photo"

# Pixels that differ between two screens around the photo.
differ_photo() {
  compare -metric AE -crop 200x120+560+380 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}

start_new_document
xdotool key F8 && sleep 1.5
xdotool type --delay 20 "$photo"
xdotool key Return && sleep 2
shot 0-fit-question
click 732 396 # "Non": kept at its own size
sleep 1
xdotool mousemove 600 400 && sleep 0.3 && xdotool mousemove 620 420 && sleep 0.5
xdotool click 1 && sleep 1.5
shot 1-photo

xdotool mousemove 620 420 click 3 && sleep 1
shot 2-menu
click 665 234 # "Effets"
sleep 0.5
shot 2a-submenu
xdotool key t # "&Textures..."
wait_window "^Effets sur l'image$"
xdotool search --onlyvisible --name "^Effets sur l'image$" windowmove 100 60 && sleep 1
shot 3-dialog
# "Appliquer", in the row under the preview at the window's right.
read -r wx wy ww < <(xdotool search --onlyvisible --name "^Effets sur l'image$" getwindowgeometry --shell |
  awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} END{print x, y, w}')
click $((wx + ww - 138)) $((wy + 285))
sleep 4
shot 4-applied
xdotool key Escape && sleep 1.5 # closing keeps the effect
xdotool mousemove 1200 700 && sleep 0.5
shot 5-bricks
[ "$(differ_photo 1-photo 5-bricks)" -gt 1000 ] || fail "no bricks on the photo"

xdotool mousemove 620 420 click 3 && sleep 1
click 713 256 # "Supprimer les effets..."
wait_window "^Enlever$"
shot 6-remove-effects
xdotool key Escape && sleep 1
xdotool mousemove 1200 700 && sleep 0.5
shot 7-kept
[ "$(differ_photo 5-bricks 7-kept)" = 0 ] || fail "closing the list changed the photo"

click 300 600 # the view takes the keys back from the closed dialog
save_as "$doc"
quit_program
"$qvsdump" "$doc" | grep -q "picture 1800 x 1200 pixels" || fail "no photo saved"
open_document "$doc" "briques"
xdotool mousemove 1200 700 && sleep 0.5
shot 8-reopened
echo "reopened differs by $(differ_photo 5-bricks 8-reopened) pixels"
[ "$(differ_photo 5-bricks 8-reopened)" -lt 200 ] || fail "the reopened photo is not the bricked one"
echo PASS
