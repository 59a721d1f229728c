#!/usr/bin/env bash
# A new user turns a graphic text with the rotation dialog and exports it:
# "Été à Noël" written with the "T" of the mode bar and exported as a
# picture (the File menu's "E&xporter image...", "Sauver", a name), then
# taken in a rubber band, "Transformations > &Rotation" from its menu, 30
# typed as the angle, "&Appliquer"; saved, exported again as a picture and
# as a PDF ("Exporter en PDF / Page courante"), and both again once the
# document is opened anew. In each turned picture and PDF page (rendered by
# pdftoppm) the ink's main axis rises by 30 degrees and the ink covers the
# upright picture turned by ImageMagick: letters turned with their block,
# not upright letters on a staircase.
#
#   user-turns-graphic-text.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/tourne.qvs

# "Fichier" > "Exporter en PDF" > "Page courante", the name; the page
# rendered at 150 dpi into $work/page.png (shot $2).
export_pdf() {
  export_page_pdf "$1"
  one_a4_pdf "$1" 150 "$2"
}
# The dark pixels of a picture, black on white, cut to their box.
ink() { convert "$1" -colorspace Gray -threshold 50% -trim +repage "$2"; }
# The angle (degrees, counter-clockwise) of the main axis of a picture's ink.
ink_axis() {
  convert "$1" -depth 8 txt:- | awk -F'[,: ]+' '/#000000/ {
      n++; sx += $1; sy += $2; sxx += $1 * $1; syy += $2 * $2; sxy += $1 * $2 }
    END { mx = sx / n; my = sy / n
      printf "%d", 0.5 * atan2(-2 * (sxy / n - mx * my), (sxx / n - mx * mx) - (syy / n - my * my)) * 180 / 3.14159265 }'
}
# Pixels of the turned ink ($1) that differ from the reference's, both
# centred on the same canvas, over the reference's ink: a text whose
# letters stayed upright differs by more than its whole ink.
differs_from_reference() {
  local rw rh w h size
  read -r rw rh < <(identify -format "%w %h" "$work/reference.png")
  read -r w h < <(identify -format "%w %h" "$1")
  size=$(((rw > w ? rw : w) + 40))x$(((rh > h ? rh : h) + 40))
  convert "$work/reference.png" -background white -gravity center -extent "$size" "$work/a.png"
  convert "$1" -background white -gravity center -extent "$size" "$work/b.png"
  local changed dark
  changed=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)
  dark=$(convert "$work/reference.png" -format "%[fx:int(w*h*(1-mean))]" info:)
  echo $((100 * ${changed%.*} / dark))
}
# The turned text in a picture of the page ($1, shown as $2): its axis and
# how far it is from the upright export turned by 30 degrees.
check_turned() {
  ink "$1" "$work/$2-ink.png"
  local axis off
  axis=$(ink_axis "$work/$2-ink.png")
  [ "$axis" -ge 28 ] && [ "$axis" -le 32 ] || fail "$2: the text's axis rises by $axis degrees, not 30"
  off=$(differs_from_reference "$work/$2-ink.png")
  echo "$2: axis $axis, off $off %"
  [ "$off" -lt 20 ] || fail "$2: $off % of the turned letters' ink differs from the upright text turned"
}

start_new_document
type_graphic_text "Été à Noël" 560 400 450
click 1150 700 # nothing selected
shot 1-written
export_picture "$HOME/droit.png"
ink "$HOME/droit.png" "$work/upright.png"
axis=$(ink_axis "$work/upright.png")
[ "$axis" -ge -2 ] && [ "$axis" -le 2 ] || fail "the written text is not level ($axis degrees)"
convert "$work/upright.png" -background white -rotate -30 -threshold 50% -trim +repage "$work/reference.png"

# The text taken in a rubber band, its menu, "Transformations", "Rotation".
click 32 180
drag 400 330 950 560
xdotool mousemove 640 425 click 3 && sleep 0.8
click 716 168 # "Transformations"
click 1008 168 # "Rotation"
wait_window "^Rotation$"
xdotool search --onlyvisible --name "^Rotation$" windowmove 858 170 && sleep 0.5
click 970 230 # the angle field
xdotool key ctrl+a && xdotool type --delay 40 "30" && sleep 0.5
shot 2-preview
xdotool key Return && sleep 0.8 # "&Appliquer"
xdotool key Escape && sleep 0.3
click 1150 700
shot 3-turned
[ "$(differ 1-written 3-turned)" -gt 500 ] || fail "the text was not turned"
save_as "$doc"
"$qvsdump" "$doc" | grep -q 'graphic text "Été à Noël"' || fail "the text is not saved"

export_picture "$HOME/tourne.png"
[ -z "$shots" ] || cp "$HOME/tourne.png" "$shots/4-exported.png"
check_turned "$HOME/tourne.png" picture

export_pdf "$HOME/tourne.pdf" 5-pdf-page
check_turned "$work/page.png" pdf
quit_program

# Opened again, the block is made from its saved text: the same two exports.
open_document "$doc" "tourne"
shot 6-reopened
export_picture "$HOME/rouvert.png"
[ -z "$shots" ] || cp "$HOME/rouvert.png" "$shots/7-reopened-exported.png"
check_turned "$HOME/rouvert.png" "reopened picture"
export_pdf "$HOME/rouvert.pdf" 8-reopened-pdf-page
check_turned "$work/page.png" "reopened PDF"
quit_program
echo PASS
