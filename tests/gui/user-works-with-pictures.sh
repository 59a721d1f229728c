#!/usr/bin/env bash
# A new user gives the page a background picture with the Page menu's
# "Ouvrir image de &fond...": the photo fills the sheet, turned to the
# portrait page. Saved, the program quit and the document reopened, the
# background is drawn under the sheet again.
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
  local rgb
  rgb=$(convert "$work/$1.png" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:)
  read -r r g b <<<"$rgb"
  if [ "$r" -gt 200 ] && [ "$g" -gt 100 ] && [ "$b" -lt 80 ]; then echo orange
  elif [ "$r" -gt 90 ] && [ "$g" -lt 60 ] && [ "$b" -gt 90 ]; then echo purple
  else echo "other($rgb)"; fi
}

start_new_document
shot 1-new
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
click 45 8   # "Fichier"
xdotool key q && sleep 0.4 # "&Quitter"
for _ in $(seq 1 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$app" 2>/dev/null || fail "the program did not quit"
"$qvsdump" "$doc" | grep -q "background 600 x 400 pixels, turn state 1" || fail "no background saved"

"$pavonel" "$doc" >>"$work/run.log" 2>&1 &
app=$!
wait_window "fond"
sleep 1.5
shot 4-reopened
[ "$(hue 4-reopened 530 460)" = orange ] || fail "the reopened background is not drawn: $(hue 4-reopened 530 460)"
[ "$(hue 4-reopened 835 460)" = purple ] || fail "the reopened background is not turned"
echo PASS
