#!/usr/bin/env bash
# A new user writes graphic text and fills it with a photo: the "T" of the
# mode bar, 48 points in the text bar, a click on the page, "Été à Noël 2024" typed, the last character
# undone with Ctrl+Z and brought back with Ctrl+Y, F2; then the block's menu
# "Transformer en masque...", a picture chosen in the file dialog. Saved, the
# program quit and the document reopened: the block is there with its text,
# face and size, the photo inside its letters; the page rendered to a picture
# shows ink inside the block's box and none outside it.
#
#   user-fills-text-with-picture.sh PAVONEL QVSDUMP QVSRENDER [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
qvsrender=$3
shots=${4:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/noel.qvs
# Red pixels (the photo) in a part of a screen.
reds() {
  printf '%.0f' "$(convert "$work/$1.png" -crop "$2" -fx "(r>0.7 && g<0.3 && b<0.3) ? 1 : 0" -format "%[fx:mean*w*h]" info:)"
}

# A photo of reds (a picture of one colour would be stored as a palette).
convert -size 200x100 gradient:'rgb(250,20,20)-rgb(200,50,40)' "$HOME/rouge.png"
start_new_document
shot 0-empty
click 31 273 # graphic-text mode
click 280 77 # the text bar's size box: 48 points
xdotool key End BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 40 48
xdotool key Return && sleep 0.5
click 530 420
xdotool type --delay 80 "Été à Noël 2024"
sleep 0.5
shot 1-typed
xdotool key ctrl+z && sleep 0.8
shot 2-undone
[ "$(differ 1-typed 2-undone)" -gt 20 ] || fail "the undo does not show"
xdotool key ctrl+y
# The caret blinks, and a busy machine shows the redo late: screens are taken
# until one shows the text as the typed screen did (caret in the same phase).
redone=no
for i in $(seq 1 15); do
  sleep 0.3
  shot 3-redone
  if [ "$(differ 1-typed 3-redone)" -lt 20 ]; then redone=yes; break; fi
done
[ "$redone" = yes ] || fail "the redo does not give the character back"
xdotool key F2 && sleep 0.5
[ "$(differ 0-empty 3-redone)" -gt 300 ] || fail "no text on the page"

# The block's menu: "Transformer en masque...", then the photo.
xdotool mousemove 570 408 click 3 && sleep 1
shot 4-menu
click 674 414 # "Transformer en &masque..."
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 20 "$HOME/rouge.png"
xdotool key Return && sleep 1.5
click 1000 650 # nothing selected
xdotool mousemove 1200 700 && sleep 0.5
shot 5-filled
[ "$(reds 5-filled 700x560+300+180)" -gt 200 ] || fail "no photo inside the letters"
save_as "$doc"
quit_program
[ -z "$shots" ] || cp "$doc" "$shots/"
"$qvsdump" "$doc" >"$work/dump1.txt"
grep -q '^  CTTBmp ' "$work/dump1.txt" || { cat "$work/dump1.txt" >&2; fail "no picture-filled text saved"; }
grep -q 'graphic text "Été à Noël 2024" Arial' "$work/dump1.txt" || { cat "$work/dump1.txt" >&2; fail "the text was not saved"; }

open_document "$doc" "noel"
xdotool mousemove 1200 700 && sleep 0.5
shot 6-reopened
[ "$(reds 6-reopened 700x560+300+180)" -gt 200 ] || fail "the reopened page shows no photo in the letters"
quit_program
"$qvsdump" "$doc" >"$work/dump2.txt"
cmp -s "$work/dump1.txt" "$work/dump2.txt" || fail "the reopened document changed"

# The page rendered as the program renders pages: ink inside the block's
# box, bare paper outside it.
dpi=100
"$qvsrender" "$doc" 1 $dpi "$work/render.png" >/dev/null || fail "the page was not rendered"
[ -z "$shots" ] || cp "$work/render.png" "$shots/7-render.png"
read -r px py < <(sed -n 's/^page 1: .*, at (\(-\?[0-9]*\), \(-\?[0-9]*\))$/\1 \2/p' "$work/dump1.txt")
read -r l t r b < <(sed -n 's/^  CTTBmp (\(-\?[0-9]*\), \(-\?[0-9]*\))-(\(-\?[0-9]*\), \(-\?[0-9]*\)).*/\1 \2 \3 \4/p' "$work/dump1.txt")
to_px() { echo $(( ($1) * dpi / 2540000 )); }
rl=$(to_px "l - px"); rt=$(to_px "t - py"); rr=$(to_px "r - px"); rb=$(to_px "b - py")
inside=$(convert "$work/render.png" -background white -flatten -crop "$((rr - rl + 2))x$((rb - rt + 2))+$((rl - 1))+$((rt - 1))" \
  -fx "(r>0.7 && g<0.3 && b<0.3) ? 1 : 0" -format "%[fx:mean*w*h]" info:)
[ "${inside%.*}" -gt 50 ] || fail "no photo ink inside the block's box ($inside)"
paper=$(convert "$work/render.png" -background white -flatten -fill white \
  -draw "rectangle $((rl - 1)),$((rt - 1)) $((rr + 1)),$((rb + 1))" -shave 1x1 -colorspace Gray -format "%[fx:minima]" info:)
[ "$paper" = 1 ] || fail "ink outside the block's box"
echo PASS
