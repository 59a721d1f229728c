#!/usr/bin/env bash
# A new user tunes word art in the tag dialog, through the real program on an
# X server: "Fete" typed in graphic-text mode; a right click on it offers
# "Transformer en tags...", where "Petites étoiles" is chosen and
# "Options avancées..." opens "Modifier les paramètres": the first slider
# moved, "Cercle" chosen with a 3 cm radius, "Appliquer" shows the result on the page, OK, then
# OK in the tag dialog. Saved, quit and reopened, the word art of that style
# is there with its tuned parameter, on its circle.
#
#   user-tunes-word-art.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/etoiles.qvs
word() { compare -metric AE -crop 500x300+450+200 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

start_new_document
type_graphic_text "Fete" 600 300 360 Escape
click 31 180   # the selection tool
click 1000 600 # nothing selected
shot 1-text

xdotool mousemove 615 325 click 3 && sleep 1
click 708 392 # "Transformer en tags..."
wait_window "Tags"
shot 2-tags
click 774 222 # "Petites étoiles"
# The previews are redrawn a little later on a busy machine.
stars() {
  shot 3-stars
  [ "$(compare -metric AE -crop 360x120+451+342 "$work/2-tags.png" "$work/3-stars.png" null: 2>&1 || true)" -gt 500 ]
}
eventually stars || fail "the preview does not follow the style"

xdotool key alt+o # "Options avancées..."
wait_window "Modifier les param"
shot 4-parameters
click 380 306 # the first slider, a page to the right
click 793 232 # "Cercle"
click 496 398 # its radius: 3 cm
xdotool key ctrl+a
xdotool type --delay 60 "3"
tuned() {
  shot 5-tuned
  [ "$(compare -metric AE -crop 318x108+113+342 "$work/4-parameters.png" "$work/5-tuned.png" null: 2>&1 || true)" -gt 300 ]
}
eventually tuned || fail "the parameters' preview does not follow"
click 915 467 # "Appliquer"
sleep 1
click 1001 467 # OK
sleep 1
shot 6-back
click 788 505 # OK of "Tags"
sleep 1
click 1000 600
shot 7-page
[ "$(word 1-text 7-page)" -gt 500 ] || fail "the word art does not show"

save_as "$doc"
quit_program
"$qvsdump" "$doc" >"$work/dump1.txt"
open_document "$doc" "etoiles"
shot 8-reopened
[ "$(word 7-page 8-reopened)" -lt 2000 ] || fail "the reopened word art looks different"
quit_program
"$qvsdump" "$doc" >"$work/dump2.txt"
line=$(grep "word art style 5, parameters" "$work/dump2.txt") || { cat "$work/dump2.txt" >&2; fail "no word art of the style saved"; }
# Style 5 starts with parameters 4 and 27; -3: its text carries the circle.
case "$line" in
  *"parameters 4 27"*) fail "the tuned parameter was not kept: $line" ;;
  *"shape -3") ;;
  *) fail "the word art's text is not on its circle: $line" ;;
esac
diff -q "$work/dump1.txt" "$work/dump2.txt" >/dev/null || { diff "$work/dump1.txt" "$work/dump2.txt" >&2; fail "reopened differently"; }
echo PASS
