#!/usr/bin/env bash
# A new user draws a rectangle, places a picture (F8) and types a text frame,
# then exports the page as a picture: the File menu's "E&xporter image...",
# the export dialog answered with "Sauver" (PNG, the page at 150 dpi), the
# file dialog given a name. The file must be a PNG of the A4 page, 1240
# pixels wide, with the rectangle and the picture. Then "Exporter en PDF /
# Page courante" with a name: a one-page A4 PDF, no print dialog, its text
# extractable. With SHOT_DIR, side-by-side.png shows the view, the PNG and
# the PDF's page together.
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

convert -size 300x200 gradient:red-blue -density 150 -units PixelsPerInch "$work/photo.jpg"

start_new_document
click 32 320                                      # the drawing mode
click 152 79 && drag 560 300 760 420              # a rectangle on the page
xdotool key F8 && sleep 1.5                       # a picture below it
xdotool type --delay 20 "$work/photo.jpg"
xdotool key Return && sleep 1.5
xdotool mousemove 600 480 && sleep 0.3 && xdotool mousemove 620 500 && sleep 0.5
xdotool click 1 && sleep 1
click 32 227 && drag 560 620 800 680              # a text frame under the picture
xdotool type --delay 30 "Bonjour Pavonel"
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
# The picture's red and blue are there too.
colours=$(convert "$png" -colorspace HSL -channel G -separate -format "%[max]" info:)
[ "${colours%.*}" -gt 40000 ] || fail "the picture is not in the exported PNG"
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
pdftotext "$pdf" - | grep -q "Bonjour Pavonel" || fail "the PDF's text is not extractable"
shot 6-view
if [ -n "$shots" ]; then
  convert \( "$work/6-view.png" -crop 400x540+480+190 \) \( "$png" -resize x540 \) \
    \( "$work/page.png" -resize x540 \) -bordercolor grey -border 4 +append "$shots/side-by-side.png"
fi
echo PASS
