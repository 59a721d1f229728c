#!/usr/bin/env bash
# A new user doubles a rectangle with "Taille et position", through the real
# program on an X server with the window system's own mouse and keys: a
# rectangle drawn and picked, "&Objet > &Taille...", "&Garder les
# proportions" ticked and 200 typed as the horizontal scale: the page shows
# the doubled rectangle behind the dialog; "Annuler" gives the page back as
# it was. Again with "Valider", then saved: the saved frame is twice as wide
# and twice as high.
#
#   user-sizes-shape.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/sized.qvs

start_new_document
click 32 320                         # the pencil of the mode palette
click 152 79 && drag 560 280 660 340 # a 100 x 60 rectangle
click 32 180                         # the arrow
click 610 310                        # the rectangle picked
shot 1-picked

# "&Objet", "&Taille...": proportions kept, the horizontal scale doubled.
size_it() {
  xdotool key alt+o && sleep 0.4 && xdotool key t && sleep 0.3
  wait_window "^Taille et position$"
  xdotool search --onlyvisible --name "^Taille et position$" windowmove 858 120 && sleep 0.5
  shot "$1-dialog"
  xdotool key alt+g && sleep 0.3     # "&Garder les proportions"
  xdotool key alt+o && sleep 0.2     # "Echelle h&orizontale :"
  xdotool key ctrl+a && xdotool type --delay 40 "200" && xdotool key Tab && sleep 0.8
  shot "$1-doubled"
}

size_it 2
[ "$(differ 2-dialog 2-doubled)" != 0 ] || fail "the page did not follow the new size"
xdotool key Escape && sleep 0.6      # "Annuler"
shot 3-cancelled
# Only the handles may differ (a few dozen pixels of their colour).
[ "$(differ 1-picked 3-cancelled)" -lt 200 ] || fail "Annuler did not give the page back"

# The first save keeps the rectangle's size as drawn.
frame() {
  "$qvsdump" "$1" | sed -n 's/^  CLine (\([0-9-]*\), \([0-9-]*\))-(\([0-9-]*\), \([0-9-]*\)).*/\1 \2 \3 \4/p' |
    head -1 | awk '{ printf "%d %d", $3 - $1, $4 - $2 }'
}
click 300 600
save_as "$doc"
read -r w0 h0 <<<"$(frame "$doc")"
[ -n "${h0:-}" ] || fail "no rectangle saved"
cp "$doc" "$work/drawn.qvs"

click 610 310                        # picked again
size_it 4
xdotool key Return && sleep 0.6      # "Valider"
click 300 600
xdotool key ctrl+s
for _ in $(seq 1 50); do cmp -s "$doc" "$work/drawn.qvs" || break; sleep 0.1; done
read -r w1 h1 <<<"$(frame "$doc")"
echo "drawn $w0 x $h0, saved $w1 x $h1"
# Twice as wide and as high, within the outline's width.
[ $((w1 - 2 * w0)) -gt -60000 ] && [ $((w1 - 2 * w0)) -lt 60000 ] || fail "the width was not doubled"
[ $((h1 - 2 * h0)) -gt -60000 ] && [ $((h1 - 2 * h0)) -lt 60000 ] || fail "the height was not doubled"
echo "PASS"
