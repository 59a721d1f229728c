#!/usr/bin/env bash
# A new user places a photo with F8, chooses "R&ecadrer..." in its menu,
# drags a rectangle over the photo's right half, dragged on past the photo's
# edge, and presses the crop bar's first button: only the right half stays,
# blue, and the left, red, is gone. Ctrl+Z gives the whole photo back.
#
#   user-crops-picture.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"

# A point's colour: "red", "blue", "white" or other.
colour() {
  read -r r g b <<<"$(rgb_at "$1" "$2" "$3")"
  if [ "$r" -gt 180 ] && [ "$g" -lt 90 ] && [ "$b" -lt 90 ]; then echo red
  elif [ "$b" -gt 180 ] && [ "$r" -lt 90 ] && [ "$g" -lt 90 ]; then echo blue
  elif [ "$r" -gt 230 ] && [ "$g" -gt 230 ] && [ "$b" -gt 230 ]; then echo white
  else echo "other($rgb)"; fi
}

start_new_document
# A photo red on its left half, blue on its right.
convert -size 300x400 xc:'rgb(220,40,40)' -size 300x400 xc:'rgb(40,40,220)' +append \
  -density 150 -units PixelsPerInch "$HOME/photo.jpg"
xdotool key F8 && sleep 1.5
xdotool type --delay 20 "$HOME/photo.jpg"
xdotool key Return && sleep 1.5
xdotool mousemove 600 400 && sleep 0.3 && xdotool mousemove 620 420 && sleep 0.5
xdotool click 1 && sleep 1
click 1100 600
shot 1-photo
# The photo's extent on the screen: the red and blue run along row 440.
row=$(convert "$work/1-photo.png" -crop 1280x1+0+440 txt:- | tail -n +2)
left=$(awk -F'[,:( ]+' '$3>180 && $4<90 && $5<90 {print $1; exit}' <<<"$row")
right=$(awk -F'[,:( ]+' '$5>180 && $3<90 && $4<90 {x=$1} END {print x}' <<<"$row")
[ -n "$left" ] && [ -n "$right" ] || fail "no photo on the page"
middle=$(((left + right) / 2))
click "$middle" 440
xdotool mousemove "$middle" 440 click 3 && sleep 1
shot 2-menu
xdotool key e && sleep 1 # "R&ecadrer..."
shot 3-crop-mode
# From just right of the middle, past the photo's bottom right corner.
drag $((middle + 6)) 330 $((right + 60)) 700
shot 4-rectangle
# The crop bar's first button applies the rectangle.
click 29 39
click 1100 600
shot 5-cropped
[ "$(colour 5-cropped $((left + 10)) 440)" = white ] || fail "the left half stayed: $(colour 5-cropped $((left + 10)) 440)"
[ "$(colour 5-cropped $((right - 10)) 440)" = blue ] || fail "the right half went: $(colour 5-cropped $((right - 10)) 440)"
xdotool key ctrl+z && sleep 1
shot 6-undone
[ "$(colour 6-undone $((left + 10)) 440)" = red ] || fail "undo did not give the photo back"
echo PASS
