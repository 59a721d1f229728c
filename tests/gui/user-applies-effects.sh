#!/usr/bin/env bash
# A new user places a camera photo through "&Insertion" > "&Image...", fitted
# to the page, makes it smaller by its corner handle, right-clicks it and
# chooses "E&ffets", "&Textures...": the effects dialog opens on "Briques"; "Appliquer" then
# Escape leave bricks on the photo. The same menu's "&Supprimer les
# effets..." lists the effect. Saved, the program quit and the document
# reopened, the bricked photo is drawn again, the same; the page rendered
# to a picture shows it too, as the view does, on bare paper.
#
#   user-applies-effects.sh PAVONEL QVSDUMP QVSRENDER [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
qvsrender=$3
shots=${4:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/briques.qvs

# Pixels that differ between two screens around the photo.
differ_photo() {
  compare -metric AE -crop 170x200+520+280 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}

mkdir -p "$HOME/Images"
photo=$HOME/Images/photo-appareil.jpg
# A camera's photo: 2572 × 1740 pixels at 72 dots per inch, a 4:2:0 JPEG
# opening on the EXIF block a camera writes (no JFIF), of a scene with
# gradients, grain and hard edges.
convert -size 2572x1740 -seed 7 plasma:firebrick-khaki -blur 0x3 \
  -fill '#5a1f14' -draw 'ellipse 1286 1100 700 380 0 360' \
  -fill '#3c5a23' -draw 'ellipse 1200 760 260 300 0 360' \
  -attenuate 0.4 +noise Gaussian \
  -density 72 -units PixelsPerInch -sampling-factor 2x2 -quality 88 "$work/plain.jpg"
python3 - "$work/plain.jpg" "$photo" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = 2
if data[at:at + 2] == b"\xff\xe0":  # JFIF, which cameras do not write
    at += 2 + struct.unpack(">H", data[at + 2:at + 4])[0]
ascii_ = lambda s: s.encode() + b"\0"
entries = [(0x010F, 2, ascii_("Fabricant")), (0x0110, 2, ascii_("Appareil 100")),
           (0x0112, 3, struct.pack("<H", 1)), (0x011A, 5, struct.pack("<II", 72, 1)),
           (0x011B, 5, struct.pack("<II", 72, 1)), (0x0128, 3, struct.pack("<H", 2)),
           (0x0132, 2, ascii_("2018:06:14 10:21:07"))]
tiff = bytearray(b"II*\0" + struct.pack("<I", 8))
extra_at = 8 + 2 + 12 * len(entries) + 4
ifd, extra = bytearray(struct.pack("<H", len(entries))), bytearray()
for tag, kind, value in entries:
    count = len(value) if kind == 2 else (len(value) // 8 if kind == 5 else 1)
    if len(value) <= 4:
        ifd += struct.pack("<HHI", tag, kind, count) + value.ljust(4, b"\0")
    else:
        ifd += struct.pack("<HHII", tag, kind, count, extra_at + len(extra))
        extra += value + b"\0" * (len(value) % 2)
tiff += ifd + b"\0\0\0\0" + extra
app1 = b"Exif\0\0" + tiff
open(sys.argv[2], "wb").write(b"\xff\xd8\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 + data[at:])
PY

start_new_document
xdotool key alt+i && sleep 0.7 # "&Insertion"
shot 0a-insert-menu
xdotool key i && sleep 1.5     # "&Image..."
xdotool type --delay 20 "$photo"
xdotool key Return && sleep 2
shot 0-fit-question
click 646 396 # "Oui": fitted to the page
sleep 1
xdotool mousemove 600 400 && sleep 0.3 && xdotool mousemove 507 215 && sleep 0.5
xdotool click 1 && sleep 1.5
shot 1a-page-filled
# Its bottom-right handle, on the page's corner, taken up and to the left.
drag 866 721 700 500
xdotool mousemove 1200 700 && sleep 0.5
shot 1-photo

xdotool mousemove 620 420 click 3 && sleep 1
shot 2-menu
click 665 234 # "Effets"
sleep 0.5
shot 2a-submenu
xdotool key t # "&Textures..."
wait_window "^Effets sur l'image$"
xdotool search --onlyvisible --name "^Effets sur l'image$" windowmove 100 60 && sleep 1
shot 3-dialog
# "Appliquer", in the row under the preview at the window's right.
read -r wx wy ww < <(xdotool search --onlyvisible --name "^Effets sur l'image$" getwindowgeometry --shell |
  awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} END{print x, y, w}')
click $((wx + ww - 138)) $((wy + 285))
sleep 4
shot 4-applied
xdotool key Escape && sleep 1.5 # closing keeps the effect
xdotool mousemove 1200 700 && sleep 0.5
shot 5-bricks
[ "$(differ_photo 1-photo 5-bricks)" -gt 1000 ] || fail "no bricks on the photo"

xdotool mousemove 620 420 click 3 && sleep 1
click 713 256 # "Supprimer les effets..."
wait_window "^Enlever$"
shot 6-remove-effects
xdotool key Escape && sleep 1
xdotool mousemove 1200 700 && sleep 0.5
shot 7-kept
[ "$(differ_photo 5-bricks 7-kept)" = 0 ] || fail "closing the list changed the photo"

click 300 600 # the view takes the keys back from the closed dialog
save_as "$doc"
quit_program
"$qvsdump" "$doc" | grep -Eq "picture [0-9]+ x [0-9]+ pixels" || fail "no photo saved"
open_document "$doc" "briques"
xdotool mousemove 1200 700 && sleep 0.5
shot 8-reopened
echo "reopened differs by $(differ_photo 5-bricks 8-reopened) pixels"
[ "$(differ_photo 5-bricks 8-reopened)" -lt 200 ] || fail "the reopened photo is not the bricked one"

# The page rendered to a picture as the program renders pages, at 100 dots
# per inch, against the view: the photo's rectangle from the file, its
# place and scale on the screen from its saturated pixels.
dpi=100
"$qvsrender" "$doc" 1 $dpi "$work/render.png" >/dev/null || fail "the page was not rendered"
read -r px py < <("$qvsdump" "$doc" | sed -n 's/^page 1: .*, at (\(-\?[0-9]*\), \(-\?[0-9]*\))$/\1 \2/p')
read -r l t r b < <("$qvsdump" "$doc" |
  sed -n 's/^  CForeBmp (\(-\?[0-9]*\), \(-\?[0-9]*\))-(\(-\?[0-9]*\), \(-\?[0-9]*\)).*/\1 \2 \3 \4/p')
to_px() { echo $(( ($1) * dpi / 2540000 )); }
rl=$(to_px "l - px"); rt=$(to_px "t - py"); rr=$(to_px "r - px"); rb=$(to_px "b - py")
read -r rw rh < <(identify -format "%w %h\n" "$work/render.png")
# Paper elsewhere: the photo's rectangle painted over and the page's
# outline shaved off, nothing but white is left.
paper=$(convert "$work/render.png" -background white -flatten -fill white \
  -draw "rectangle $((rl - 1)),$((rt - 1)) $((rr + 1)),$((rb + 1))" -shave 1x1 -colorspace Gray -format "%[fx:minima]" info:)
[ "$paper" = 1 ] || fail "the rendered page is not bare paper outside the photo"
# The photo on the screen: a box round its dark, bricked pixels on the page
# (the page's outline and the dotted margins too thin to count).
read -r sw _ sx sy < <(convert "$work/8-reopened.png" -crop 350x500+505+213 +repage -colorspace Gray \
  -negate -threshold 50% -morphology Close Square:3 -morphology Open Square:4 -bordercolor black -border 2 \
  -format "%@\n" info: | tr 'x+' '  ')
sx=$((sx + 505 - 2)); sy=$((sy + 213 - 2))
# The part of the photo on the page, in the render and on the screen.
vl=$(( rl > 1 ? rl : 1 )); vt=$(( rt > 1 ? rt : 1 ))
vr=$(( rr < rw - 1 ? rr : rw - 1 )); vb=$(( rb < rh - 1 ? rb : rh - 1 ))
read -r x0 y0 cw ch < <(awk -v sw="$sw" -v pw=$((rr - rl)) -v sx=$sx -v sy=$sy -v vl=$vl -v vt=$vt \
  -v vr=$vr -v vb=$vb -v rl=$rl -v rt=$rt \
  'BEGIN { k = sw / pw; printf "%d %d %d %d\n", sx + (vl - rl) * k + 0.5, sy + (vt - rt) * k + 0.5, (vr - vl) * k, (vb - vt) * k }')
convert "$work/render.png" -crop $((vr - vl))x$((vb - vt))+$vl+$vt +repage -background white -flatten \
  -resize "${cw}x${ch}!" "$work/render-photo.png"
convert "$work/8-reopened.png" -crop "${cw}x${ch}+$x0+$y0" +repage "$work/view-photo.png"
[ -z "$shots" ] || cp "$work/render.png" "$shots/9-render.png"
[ -z "$shots" ] || cp "$work/render-photo.png" "$work/view-photo.png" "$shots/"
# The view and the render sample the bricks' fine joints apart: both sides
# blurred by a pixel, the bricked photo lies about 0.03 from the render, the
# unbricked one 0.32.
convert "$work/render-photo.png" -blur 0x1 "$work/render-soft.png"
convert "$work/view-photo.png" -blur 0x1 "$work/view-soft.png"
mae=$({ compare -metric MAE "$work/render-soft.png" "$work/view-soft.png" null: 2>&1 || true; } |
  sed -n 's/.*(\(.*\))/\1/p')
echo "render against view: $mae"
awk -v m="$mae" 'BEGIN { exit !(m < 0.1) }' || fail "the rendered photo is not the one the view shows"
echo PASS
