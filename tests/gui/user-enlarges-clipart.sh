#!/usr/bin/env bash
# A new user opens a document holding clip art (a Windows metafile of
# outlined shapes), picks it and enlarges it by its bottom-right handle,
# through the real program on an X server with the window system's mouse
# and keys. The clip art is played again at its new size: its outlines stay
# sharp (only the drawing's own four colours inside it, no blur of a scaled
# picture), and the saved document holds it larger.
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
right() { "$qvsdump" "$doc" | sed -n "s/^  CTvxWmf ([0-9-]*, [0-9-]*)-(\([0-9-]*\), .*/\1/p" | head -1; }
colours() { convert "$work/$1.png" -crop "$2" +repage -unique-colors -format "%w" info:; }

"$pavonel" "$doc" >>"$work/run.log" 2>&1 &
app=$!
wait_window "clipart"
sleep 1.5
shot 1-opened
[ "$(darkest 1-opened 83x40+558+284)" = 0 ] || fail "no clip art drawn"
before=$(right)

click 600 304                # the clip art picked: its handles
shot 2-selected
drag 647 330 840 420         # its bottom-right handle pulled out
sleep 0.5
shot 3-enlarged
[ "$(differ 2-selected 3-enlarged)" != 0 ] || fail "the handle enlarged nothing"
n=$(colours 3-enlarged 240x110+575+295)
[ "$n" -le 4 ] || fail "the enlarged clip art shows $n colours: not played again at its size"

xdotool key ctrl+s && sleep 1.5
after=$(right)
[ "$after" -gt $((before + 5000000)) ] || fail "saved right edge $after, was $before"
"$qvsdump" "$doc" | sed -n "/CTvx/p"
echo "PASS"
