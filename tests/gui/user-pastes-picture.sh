#!/usr/bin/env bash
# A new user pastes a picture that another program put on the clipboard,
# through the real program on an X server with the window system's keys and
# mouse: Ctrl+V and a click on the page. The picture must show at the click
# with its own pixels, go with one Ctrl+Z and come back with Ctrl+Y; saved,
# closed and reopened, it is still drawn, stored in the document.
#
#   user-pastes-picture.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/collage.qvs
dump() { "$qvsdump" "$doc"; }
# Green on the left, magenta on the right: which side lies where shows.
convert -size 240x160 xc:'#20c040' -fill '#d020c0' -draw 'rectangle 120,0 239,159' "$work/photo.png"
# The colour of one screen pixel, as #RRGGBB.
pixel() { convert "$work/$1.png" -crop "1x1+$2+$3" -depth 8 -format '#%[hex:p{0,0}]' info: | cut -c1-7; }
near() { # near COLOUR EXPECTED: each channel within 24
  local a=${1#\#} b=${2#\#} i
  for i in 0 2 4; do
    local d=$(( 16#${a:i:2} - 16#${b:i:2} ))
    [ ${d#-} -le 24 ] || return 1
  done
}

start_new_document
shot 1-empty
# Another program owns the clipboard and offers the picture as image/png.
xclip -selection clipboard -t image/png -i "$work/photo.png" &
sleep 0.5

xdotool key ctrl+v && sleep 0.5
click 600 360 # where the picture goes
xdotool mousemove 1200 760 && sleep 0.5
shot 2-pasted
near "$(pixel 2-pasted 606 366)" '#20c040' || fail "no green at the click: $(pixel 2-pasted 606 366)"
[ "$(differ 1-empty 2-pasted)" -gt 500 ] || fail "the paste shows nothing"
# Its right half, further right of the click: magenta.
right=$(convert "$work/2-pasted.png" -crop 400x40+600+370 -depth 8 txt:- | grep -ci '#d0.0c0\|#c[f0-9a-f].[0-9a-f]c' || true)
[ "$right" -gt 50 ] || fail "the picture's right half does not show"

xdotool key ctrl+z && sleep 0.5
xdotool mousemove 1200 750 && sleep 0.3
shot 3-undone
[ "$(differ 1-empty 3-undone)" -lt 200 ] || fail "Ctrl+Z left the picture"
xdotool key ctrl+y && sleep 0.5
xdotool mousemove 1200 760 && sleep 0.3
click 1000 700 # empty paper: nothing selected
xdotool mousemove 1200 760 && sleep 0.3
shot 4-redone
near "$(pixel 4-redone 606 366)" '#20c040' || fail "Ctrl+Y did not bring the picture back"

save_as "$doc"
quit_program
dump | sed -n 1,12p
dump | grep -q "CForeBmp" || fail "no picture saved"
dump | grep -q "picture 240 x 160 pixels, embedded" || fail "the picture is not stored in the document"

open_document "$doc" "collage"
xdotool mousemove 1200 760 && sleep 0.5
shot 5-reopened
near "$(pixel 5-reopened 606 366)" '#20c040' || fail "the reopened document does not draw the picture"
[ "$(differ 4-redone 5-reopened)" -lt 200 ] || fail "the reopened page differs from the one saved"
echo "PASS"
