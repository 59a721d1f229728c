#!/usr/bin/env bash
# A user reshapes a red rectangle and, without leaving the reshape mode,
# prints and exports it, through the real program on an X server with the
# window system's own mouse and keys (xdotool): a rectangle drawn and filled
# red, F7 ("Remodeler"), its top-right corner dragged to the right, then the
# File menu's "E&xporter image..." into a PNG and Ctrl+P into a PDF. The
# view, the PNG and the PDF must all show the red shape as reshaped (wider at
# the top than at the bottom), and the view its node marks.
#
#   user-prints-while-reshaping.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
pdf=$HOME/print.pdf # the print dialog's proposed file
png=$HOME/reshaped.png

# Red pixels of a row of a picture (crop geometry), as a string of R and '.'.
reds() { convert "$1" -crop "$2" txt:- | awk 'NR > 1 { split($2, c, /[(),]/); printf (c[2] > 180 && c[3] < 80 && c[4] < 80) ? "R" : "." } END { print "" }'; }
last_red() { awk '{ n = split($0, a, ""); for (i = n; i > 0; i--) if (a[i] == "R") { print i - 1; exit } print -1 }' <<<"$1"; }
# The red shape of a picture, its height a fraction of the page: the right
# end of its red near the top and near the bottom; fails unless the top
# reaches well beyond the bottom.
wider_at_top() {
  local file=$1 name=$2 width height top bottom first lastrow y row
  width=$(identify -format "%w" "$file")
  height=$(identify -format "%h" "$file")
  first=-1 lastrow=-1
  for y in $(seq 0 $((height / 100)) $((height / 2))); do
    row=$(reds "$file" "${width}x1+0+$y")
    if [ "$(last_red "$row")" -ge 0 ]; then
      [ "$first" -ge 0 ] || first=$y
      lastrow=$y
    fi
  done
  [ "$first" -ge 0 ] || fail "$name: no red shape"
  top=$(last_red "$(reds "$file" "${width}x1+0+$((first + (lastrow - first) / 10))")")
  bottom=$(last_red "$(reds "$file" "${width}x1+0+$((lastrow - (lastrow - first) / 10))")")
  echo "$name: red right end $top near the top, $bottom near the bottom (of $width)"
  [ $((top - bottom)) -gt $((width / 25)) ] || fail "$name: the shape is not drawn as reshaped"
}

start_new_document
click 32 320                         # the drawing mode
click 152 79 && drag 560 300 760 420 # a rectangle on the page
click 32 180 && click 660 360        # selection mode, the rectangle selected
click 128 119                        # "Couleur du remplissage": the colour window
wait_window "Couleurs"
click 271 461 # the red swatch
sleep 0.5
click 559 546 # "Fermer"
click 660 360
shot 1-red-rectangle

xdotool key F7 && sleep 1 # "Remodeler"
shot 2-reshape-mode
drag 760 300 850 300 # the top-right corner, to the right
xdotool mousemove 1100 650 && sleep 0.5
shot 3-reshaped
convert "$work/3-reshaped.png" -crop 600x540+300+190 +repage "$work/view.png"
wider_at_top "$work/view.png" "the view"
# The marks of the nodes stay over the figure: the dragged corner's, blue
# where it covers the paper.
blues=$(convert "$work/3-reshaped.png" -crop 40x20+820+290 txt:- |
  awk 'NR > 1 { split($2, c, /[(),]/); n += (c[4] > 180 && c[2] < 80 && c[3] < 80) } END { print n + 0 }')
[ "$blues" -gt 10 ] || fail "no mark on the dragged node"

xdotool key ctrl+p && sleep 2
shot 4-print-dialog
xdotool key Return # "Imprimer"
one_a4_pdf "$pdf" 100 5-printed-page
wider_at_top "$work/page.png" "the PDF"
# Still reshaping: the view shows the shape and its marks as before.
xdotool mousemove 1100 650 && sleep 0.5
shot 6-still-reshaping
[ "$(differ 3-reshaped 6-still-reshaping)" = 0 ] || fail "the view changed after printing"

click 129 39 # "Aperçu avant impression", a window over the view
sleep 3
shot 7-print-preview
eval "$(xdotool getactivewindow getwindowgeometry --shell)"
convert "$work/7-print-preview.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/preview.png"
wider_at_top "$work/preview.png" "the print preview"
xdotool key Escape && sleep 1

# The picture export ends the reshaping first, as other commands do.
export_picture "$png"
[ -z "$shots" ] || cp "$png" "$shots/8-exported.png"
convert "$png" -background white -flatten "$work/exported.png"
wider_at_top "$work/exported.png" "the exported picture"
echo PASS
