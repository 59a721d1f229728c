#!/usr/bin/env bash
# A new user draws four speech bubbles with "Insertion" > "Phylactère", types
# a word into each (double click), and gives three of them another kind from
# their menu's "Style": "Classique (droite)", "Classique (gauche)",
# "Pensées". Saved, the program quit and the document reopened, the page
# shows the same four bubbles.
#
#   user-draws-bubbles.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/bulles.qvs

# Pixels that differ between two screens over the page.
differ_page() {
  compare -metric AE -crop 340x490+512+220 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}

start_new_document
# Each bubble: the insertion from the menu, its box dragged, a word typed
# after a double click in its body, back to the selection mode (F2).
bubble() {
  click 330 8   # "Insertion"
  click 359 185 # "Phylactère"
  sleep 0.5
  drag "$1" "$2" "$(($1 + 120))" "$(($2 + 80))"
  sleep 0.5
  xdotool mousemove "$(($1 + 60))" "$(($2 + 25))" click --repeat 2 --delay 80 1
  sleep 0.7
  xdotool type --delay 40 "$3"
  xdotool key F2 && sleep 0.7
}
# The kind: the bubble's menu, "Style", then the kind in its list (rows of
# 22 pixels to the right of "Style"), reached across, then down.
kind() {
  click "$1" "$2"
  xdotool mousemove "$1" "$2" click 3 && sleep 0.8
  local sx=$(($1 + 42)) sy=$(($2 + 214))
  xdotool mousemove "$sx" "$sy" && sleep 0.8 # "Style"
  xdotool mousemove "$(($1 + 314))" "$sy" && sleep 0.4
  xdotool mousemove "$(($1 + 314))" "$((sy + 22 * $3))" && sleep 0.4
  xdotool click 1 && sleep 0.8
}
bubble 530 240 "Comics"
bubble 700 240 "Droite"
bubble 530 330 "Gauche"
bubble 700 330 "Pensees"
# Menus opened high enough to drop down whole.
kind 760 265 1
kind 590 355 2
kind 760 355 3
click 1000 600 # nothing selected
xdotool mousemove 1200 700 && sleep 0.5
shot 1-bubbles


save_as "$doc"
quit_program
[ "$("$qvsdump" "$doc" | grep -c 'CPhylactere')" = 4 ] || fail "the four bubbles are not saved"
open_document "$doc" "bulles"
xdotool mousemove 1200 700 && sleep 0.5
shot 2-reopened
echo "reopened differs by $(differ_page 1-bubbles 2-reopened) pixels"
[ "$(differ_page 1-bubbles 2-reopened)" -lt 50 ] || fail "the reopened bubbles differ"
echo PASS
