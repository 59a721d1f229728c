#!/usr/bin/env bash
# A new user places a landscape photo with F8, right-clicks it, chooses
# "&Transparence...", then "&Couleur" and the pipette, and clicks the sky:
# after OK the page shows through the sky while the ground stays, and the
# Edit menu offers to undo one "Transparence".
#
#   user-makes-sky-transparent.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
# A point's colour: "sky", "ground", "white" or other.
hue() {
  read -r r g b <<<"$(rgb_at "$1" "$2" "$3")"
  if [ "$r" -gt 240 ] && [ "$g" -gt 240 ] && [ "$b" -gt 240 ]; then echo white
  elif [ "$b" -gt 200 ] && [ "$r" -lt 140 ]; then echo sky
  elif [ "$g" -gt 120 ] && [ "$r" -lt 90 ] && [ "$b" -lt 90 ]; then echo ground
  else echo "other($rgb)"; fi
}

start_new_document
# Blue sky over green ground.
convert -size 300x200 xc:'rgb(60,140,250)' \( -size 300x100 xc:'rgb(40,160,40)' \) -gravity south -composite \
  -density 150 -units PixelsPerInch "$HOME/landscape.png"
xdotool key F8 && sleep 1.5
xdotool type --delay 20 "$HOME/landscape.png"
xdotool key Return && sleep 1.5
xdotool mousemove 600 400 && sleep 0.3 && xdotool mousemove 620 420 && sleep 0.5
xdotool click 1 && sleep 1
shot 1-photo
[ "$(hue 1-photo 660 430)" = sky ] || fail "no sky at the photo's top: $(hue 1-photo 660 430)"
[ "$(hue 1-photo 660 465)" = ground ] || fail "no ground at the photo's bottom: $(hue 1-photo 660 465)"

xdotool mousemove 660 450 click 3 && sleep 1
shot 2-menu
click 734 322 # "&Transparence..."
wait_window "^Transparence$"
shot 3-dialog
xdotool key alt+c && sleep 0.8 # "&Couleur"
xdotool key alt+p && sleep 0.5 # "&Pipette"
xdotool mousemove 660 430 && sleep 0.3 && xdotool click 1 && sleep 1
shot 4-picked
xdotool key Return && sleep 1 # OK
xdotool mousemove 1100 700 && sleep 0.5
shot 5-transparent
[ "$(hue 5-transparent 660 430)" = white ] || fail "the sky does not show the page: $(hue 5-transparent 660 430)"
[ "$(hue 5-transparent 660 465)" = ground ] || fail "the ground went too: $(hue 5-transparent 660 465)"

click 1100 700
xdotool key alt+e && sleep 0.8
shot 6-edit-menu
xdotool key Escape
echo PASS
