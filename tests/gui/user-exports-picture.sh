#!/usr/bin/env bash
# A new user draws a rectangle and exports the page as a picture: the File
# menu's "E&xporter image...", the export dialog answered with "Sauver" (PNG,
# the page at 150 dpi), the file dialog given a name. The file must be a PNG
# of the A4 page, 1240 pixels wide, with the rectangle. Then "Exporter en PDF
# / Page courante" with a name: a one-page A4 PDF, no print dialog.
#
#   user-exports-picture.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
png=$HOME/page.png

start_new_document
click 32 320                                      # the drawing mode
click 152 79 && drag 560 300 760 420              # a rectangle on the page
click 32 180 && click 300 600                     # selection mode, nothing selected
shot 1-page

xdotool key alt+f
sleep 0.5
xdotool key x # "E&xporter image..."
wait_window "Enregistrer sous forme d'image"
shot 2-export-dialog
xdotool key Return # "Sauver"
wait_window "Exportation de fichier"
shot 3-file-dialog
xdotool key ctrl+a
xdotool type --delay 20 "$png"
xdotool key Return
for _ in $(seq 1 50); do [ -s "$png" ] && break; sleep 0.1; done
[ -s "$png" ] || fail "no picture exported"
[ -z "$shots" ] || cp "$png" "$shots/4-exported.png"

size=$(identify -format "%m %w" "$png")
[ "$size" = "PNG 1240" ] || fail "not a PNG of 1240 pixels: $size"
# The rectangle drawn on the page is in the picture: dark pixels of its outline.
dark=$(convert "$png" -colorspace Gray -format "%[min]" info:)
[ "${dark%.*}" -lt 20000 ] || fail "the page's objects are not in the picture"
click 45 8   # "Fichier"
click 98 251 # "Exporter en PDF"
click 492 251 # "Page courante"
sleep 1.5
shot 5-pdf-file-dialog
pdf=$HOME/page.pdf
xdotool key ctrl+a
xdotool type --delay 20 "$pdf"
xdotool key Return
one_a4_pdf "$pdf" 50 7-pdf-page
shot 6-view
echo PASS
