#!/usr/bin/env bash
# A new user draws two scrolls with the insert bar's buttons "Parchemin"
# (rolls at the left and right) and "Parchemin vertical" (rolls at the top
# and bottom), types a line with French letters into each (double click),
# and lengthens each one's rolls by dragging its roll handle. Saved, the
# program quit and the document reopened, the page shows the same scrolls.
#
#   user-draws-scrolls.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/parchemins.qvs

differ_page() {
  compare -metric AE -crop 340x490+512+220 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}
dump() { "$qvsdump" "$doc"; }

start_new_document
# Each scroll: its button on the insert bar (shown while nothing is
# selected), its box dragged, a line typed after a double click in its
# middle, back to the selection mode (F2).
scroll() {
  click 1000 600
  click "$1" 79
  sleep 0.5
  drag "$2" "$3" "$4" "$5"
  sleep 0.5
  xdotool mousemove "$((($2 + $4) / 2))" "$((($3 + $5) / 2))" click --repeat 2 --delay 80 1
  sleep 0.7
  xdotool type --delay 40 "$6"
  xdotool key F2 && sleep 0.7
}
# 240 x 120 pixels: each roll is a fifth of the width, its handle at 7/8 of
# it, 42 pixels in from the left edge.
scroll 244 540 260 780 380 "Été à Noël"
# 140 x 220 pixels: the handle 39 pixels down from the top edge.
scroll 267 560 430 700 650 "Bœuf gâté"
click 1000 600 # nothing selected
xdotool mousemove 1200 700 && sleep 0.5
shot 1-scrolls

# Each scroll selected with a click in its text, its handle dragged inward.
click 660 330
drag 582 330 604 330
click 630 560
drag 630 469 630 489
click 1000 600
xdotool mousemove 1200 700 && sleep 0.5
shot 2-rolled
echo "the rolls' drags changed $(differ_page 1-scrolls 2-rolled) pixels"
[ "$(differ_page 1-scrolls 2-rolled)" -gt 200 ] || fail "dragging the roll handles changed nothing"

save_as "$doc"
quit_program
dump
[ "$(dump | grep -c '^  CParchemin')" = 2 ] || fail "the two scrolls are not saved"
dump | grep -q 'scroll orientation 0, roll' || fail "no scroll with its rolls at the left and right"
dump | grep -q 'scroll orientation 1, roll' || fail "no scroll with its rolls at the top and bottom"
[ "$(dump | grep 'scroll orientation' | grep -vc 'roll 20$')" = 2 ] || fail "a roll kept its first length"
dump | grep -q 'text frame 0 of 1: "Été à Noël' || fail "the first scroll's text is not saved"
dump | grep -q 'text frame 0 of 1: "Bœuf gâté' || fail "the second scroll's text is not saved"
open_document "$doc" "parchemins"
xdotool mousemove 1200 700 && sleep 0.5
shot 3-reopened
echo "reopened differs by $(differ_page 2-rolled 3-reopened) pixels"
[ "$(differ_page 2-rolled 3-reopened)" -lt 50 ] || fail "the reopened scrolls differ"
echo PASS
