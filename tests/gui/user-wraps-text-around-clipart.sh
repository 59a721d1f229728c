#!/usr/bin/env bash
# A new user types a paragraph into a text frame, then places a clip art
# (a Windows metafile of one right triangle, its slanted side facing the
# text) over the frame's left part through "&Insertion" > "&Image..." (F8),
# kept whole, and gives it "&Habillage..." "A &droite" from its context
# menu: the text makes way along the triangle's slanted side, not along its
# rectangle: each line beside it starts just right of the slant at its
# height. Saved, the document holds the clip art.
#
#   user-wraps-text-around-clipart.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/habillage.qvs
# A placeable metafile, 1000 units a side at 1000 an inch: a yellow right
# triangle without outline, its right angle at the top left.
python3 - "$work/triangle.wmf" <<'PY'
import struct, sys
def rec(function, words):
    return struct.pack('<IH', 3 + len(words), function) + b''.join(struct.pack('<H', w) for w in words)
records = (rec(0x020B, [0, 0]) + rec(0x020C, [1000, 1000]) + rec(0x02FC, [0, 0xFFFF, 0x0000, 0])
           + rec(0x012D, [0]) + rec(0x02FA, [5, 0, 0, 0, 0]) + rec(0x012D, [1])
           + rec(0x0324, [3, 0, 0, 1000, 0, 0, 1000]) + struct.pack('<IH', 3, 0))
header = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + len(records) // 2, 2, 10, 0)
placeable = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 1000, 1000, 1000, 0)
checksum = 0
for i in range(0, 20, 2):
    checksum ^= struct.unpack('<H', placeable[i:i + 2])[0]
open(sys.argv[1], 'wb').write(placeable + struct.pack('<H', checksum) + header + records)
PY
# The leftmost dark (text) pixel in a part of a screenshot, as an x of the
# screen; empty when there is none.
leftmost_text() {
  convert "$work/$1.png" -crop "$2" -colorspace Gray -threshold 55% -negate -trim -format "%X" info: 2>/dev/null |
    sed -n 's/^+\([0-9]*\).*/\1/p'
}
# The x at which a dark pixel first shows in the row band y0..y1 between x0
# and x1 (absolute screen x), or "none".
first_dark() {
  local x
  x=$(leftmost_text "$1" "$(($3 - $2))x$(($5 - $4))+$2+$4") || true
  # A crop without ink trims to nothing: ImageMagick then answers a 1x1 at +0.
  if [ -z "$x" ] || [ "$x" = 0 ]; then echo none; else echo $((x)); fi
}

start_new_document
click 31 227 # text frames
drag 528 325 800 440
for _ in 1 2 3 4; do
  xdotool type --delay 15 "Les cartes de visite, les étiquettes et les pochettes de disques se composent ligne après ligne le long du dessin. Noël, Été, œuvre : chaque ligne part de la pente du dessin. "
done
sleep 0.5
xdotool key Escape && sleep 0.5
click 32 180 # the arrow

xdotool key F8 && sleep 1.5
xdotool type --delay 20 "$work/triangle.wmf"
xdotool key Return && sleep 1.5
shot 1-kept-whole # "&Transformer en objet Pavonel" left unticked
xdotool key Return && sleep 1
xdotool mousemove 500 300 && sleep 0.3 && xdotool mousemove 520 320 && sleep 0.5
xdotool click 1 && sleep 1
click 1100 700
shot 2-placed

xdotool mousemove 560 335 click 3 && sleep 0.8
shot 3-menu
xdotool key h && sleep 1 # "&Habillage..."
shot 4-wrap-dialog
xdotool key alt+d && sleep 0.3 # "A &droite"
xdotool key Return && sleep 1
click 1100 700
shot 5-wrapped
[ "$(differ 2-placed 5-wrapped)" -gt 300 ] || fail "the wrap moved no text"
# The triangle spans x 520 to 605 and y 320 to 405: its slanted side runs
# from (605, 320) to (520, 405). Each text line beside it starts just right
# of the slant at the line's height (the rectangle's edge would be 605).
for y in 323 331 339 347 355 363 371 379 387 395; do
  slant=$((605 - (y - 320)))
  x=$(first_dark 5-wrapped 530 800 "$y" $((y + 6)))
  echo "at y $y the slant is at $slant, the text starts at $x"
  [ "$x" != none ] || fail "no text beside the clip art at y $y"
  [ "$x" -ge $((slant - 6)) ] || fail "at y $y the text starts at $x, over the drawing"
  [ "$x" -le $((slant + 16)) ] || fail "at y $y the text starts at $x, away from the slant at $slant"
done

save_as "$doc"
"$qvsdump" "$doc" | grep -q "CTvxWmf" || fail "no clip art saved"
echo "PASS"
