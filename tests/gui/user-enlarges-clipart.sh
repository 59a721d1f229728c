#!/usr/bin/env bash
# A new user opens a document holding clip art (a Windows metafile of
# outlined shapes, 200 x 100 units), picks it and enlarges it by its
# bottom-right handle, through the real program on an X server with the
# window system's mouse and keys. The clip art is played again at its new
# size: its outlines stay sharp (only the drawing's own four colours inside
# it, no blur of a scaled picture). Stretched wider by its right handle, it
# gets the proportions of its drawing back from "Proportion initiale" in its
# context menu, and the saved document holds it larger and twice as wide as
# high.
#
#   user-enlarges-clipart.sh PAVONEL QVSDUMP DOCUMENT [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
source_doc=$3
shots=${4:-}

source "$(dirname "$0")/session.sh"
doc=$work/clipart.qvs
cp "$source_doc" "$doc"
# The clip art's saved rectangle: left top right bottom.
box() { "$qvsdump" "$doc" | sed -n "s/^  CTvxWmf (\([0-9-]*\), \([0-9-]*\))-(\([0-9-]*\), \([0-9-]*\)).*/\1 \2 \3 \4/p" | head -1; }
colours() { convert "$work/$1.png" -crop "$2" +repage -unique-colors -format "%w" info:; }

open_document "$doc" "clipart"
shot 1-opened
[ "$(darkest 1-opened 83x40+558+284)" = 0 ] || fail "no clip art drawn"
read -r left top right bottom <<<"$(box)"
before=$((right - left))

click 600 304                # the clip art picked: its handles
shot 2-selected
drag 647 330 840 460         # its bottom-right handle pulled out
sleep 0.5
shot 3-enlarged
[ "$(differ 2-selected 3-enlarged)" != 0 ] || fail "the handle enlarged nothing"
n=$(colours 3-enlarged 240x110+575+295)
[ "$n" -le 4 ] || fail "the enlarged clip art shows $n colours: not played again at its size"

drag 846 352 1000 352        # its right handle: stretched wider
shot 4-stretched
xdotool mousemove 700 380 click 3 && sleep 0.8
shot 5-context-menu
click 780 662                # "Proportion initiale"
shot 6-proportions
[ "$(differ 4-stretched 6-proportions)" != 0 ] || fail "\"Proportion initiale\" changed nothing"

xdotool key ctrl+s && sleep 1.5
read -r left top right bottom <<<"$(box)"
width=$((right - left)) height=$((bottom - top))
[ "$width" -gt $((before + 5000000)) ] || fail "saved $width wide, was $before"
[ $((200 * height / width)) -ge 99 ] && [ $((200 * height / width)) -le 101 ] ||
  fail "saved $width x $height: not the drawing's proportions"
"$qvsdump" "$doc" | sed -n "/CTvx/p"
echo "PASS"
