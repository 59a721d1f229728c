#!/usr/bin/env bash
# A new user places a photo with F8, right-clicks it and chooses "Noir et
# &Blanc" in its menu: the photo turns grey on the page. Turned by 30
# degrees from its menu and seen closer and back, it stays clipped to its
# turned frame. Then the Page menu's
# "Ouvrir image de &fond..." gives the page a background: the photo fills the
# sheet, turned to the portrait page. Saved, the program quit and the
# document reopened, the background is drawn under the sheet again.
#
#   user-works-with-pictures.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
photo=$HOME/photo.png
doc=$HOME/fond.qvs
# A landscape photo: orange at its top, purple at its bottom.
convert -size 600x400 gradient:orange-purple "$photo"
# The hue at a point of a screenshot: "orange", "purple" or "other".
hue() {
  read -r r g b <<<"$(rgb_at "$1" "$2" "$3")"
  if [ "$r" -gt 200 ] && [ "$g" -gt 100 ] && [ "$b" -lt 80 ]; then echo orange
  elif [ "$r" -gt 90 ] && [ "$g" -lt 60 ] && [ "$b" -gt 90 ]; then echo purple
  else echo "other($rgb)"; fi
}

# A point's colour: "red", "grey" (red, green and blue within 12) or other.
hue_rgb() {
  read -r r g b <<<"$(rgb_at "$1" "$2" "$3")"
  if [ "$r" -gt 180 ] && [ "$g" -lt 90 ] && [ "$b" -lt 90 ]; then echo red
  elif [ $((r > g ? r - g : g - r)) -le 12 ] && [ $((g > b ? g - b : b - g)) -le 12 ]; then echo grey
  else echo "other($rgb)"; fi
}

start_new_document
shot 1-new

# A colour photo placed with F8, then made black and white from its menu.
convert -size 300x200 xc:'rgb(220,40,40)' -density 150 -units PixelsPerInch "$HOME/red.jpg"
xdotool key F8 && sleep 1.5
xdotool type --delay 20 "$HOME/red.jpg"
xdotool key Return && sleep 1.5
xdotool mousemove 600 400 && sleep 0.3 && xdotool mousemove 620 420 && sleep 0.5
xdotool click 1 && sleep 1
shot 1a-picture
[ "$(hue_rgb 1a-picture 620 420)" = red ] || fail "no red photo placed: $(hue_rgb 1a-picture 620 420)"
xdotool mousemove 620 420 click 3 && sleep 1
shot 1b-picture-menu
xdotool key b && sleep 1 # "Noir et &Blanc"
xdotool mousemove 1000 650 && sleep 0.5
shot 1c-black-and-white
[ "$(hue_rgb 1c-black-and-white 620 420)" = grey ] || fail "the photo is not grey: $(hue_rgb 1c-black-and-white 620 420)"
xdotool mousemove 620 420 click 3 && sleep 1
shot 1d-menu-after # offers "Restaurer les couleurs", no "Noir et Blanc" or "Coloriser"
xdotool key Escape && sleep 0.5
# Turned by 30 degrees from its menu ("Transformations", "Rotation"), then
# seen closer and back: the pixels stay inside the turned frame.
xdotool mousemove 620 420 click 3 && sleep 1
click 696 144 # "Transformations"
shot 1dd-submenu
click 930 144 # "Rotation"
wait_window "^Rotation$"
xdotool search --onlyvisible --name "^Rotation$" windowmove 858 170 && sleep 0.5
click 970 230
xdotool key ctrl+a && xdotool type --delay 40 "30" && sleep 0.5
xdotool key Return && sleep 0.8 # "&Appliquer"
xdotool key Escape && sleep 0.3
click 1100 600
shot 1e-turned
[ "$(differ 1c-black-and-white 1e-turned)" != 0 ] || fail "the photo was not turned"
xdotool mousemove 660 450 keydown ctrl click 4 click 4 click 4 keyup ctrl && sleep 1.5
shot 1f-zoomed-in
[ "$(differ 1e-turned 1f-zoomed-in)" != 0 ] || fail "the view did not zoom in"
xdotool mousemove 660 450 keydown ctrl click 5 click 5 click 5 keyup ctrl && sleep 1.5
shot 1g-zoomed-out
click 1100 600
xdotool key alt+p && sleep 0.7   # "&Page"
xdotool key f && sleep 1.5       # "Ouvrir image de &fond..."
shot 2-file-dialog
xdotool key ctrl+a
xdotool type --delay 20 "$photo"
xdotool key Return && sleep 2
shot 3-background
# Turned a quarter turn to the portrait page: the photo's top on the left.
[ "$(hue 3-background 530 460)" = orange ] || fail "no background at the sheet's left: $(hue 3-background 530 460)"
[ "$(hue 3-background 835 460)" = purple ] || fail "no background at the sheet's right: $(hue 3-background 835 460)"

click 1100 600 # the view takes the keys back from the closed dialog
save_as "$doc"
quit_program
"$qvsdump" "$doc" | grep -q "background 600 x 400 pixels, turn state 1" || fail "no background saved"

open_document "$doc" "fond"
shot 4-reopened
[ "$(hue 4-reopened 530 460)" = orange ] || fail "the reopened background is not drawn: $(hue 4-reopened 530 460)"
[ "$(hue 4-reopened 835 460)" = purple ] || fail "the reopened background is not turned"
echo PASS
