#!/usr/bin/env bash
# A new user indents a paragraph and opens the tab ruler, through the real
# program on an X server with the window system's mouse and keys: a new
# document, zoomed in, a text frame of three paragraphs, the caret in the
# second; the text menu (right button) and "&Paragraphes...": "Gauche" typed
# moves that paragraph right at once, OK keeps it, one Ctrl+Z takes it back.
# Then "&Tabulations..." from the same menu shows the ruler above the frame;
# Annuler leaves the text as it was. The indent redone, a stop clicked on the
# ruler at 4 cm and a Tab typed move the text there; saved and reopened,
# indent and stop hold (the stop within a pixel of 4 cm).
#
#   user-sets-paragraph.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the layout of user-formats-text.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"

# Pixels that differ between two screens over a band of the screen.
band() {
  compare -metric AE -crop "$3" "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}
second_line=840x30+310+345 first_line=840x30+310+305 above_frame=1000x90+200+200
away() { xdotool mousemove 700 600; sleep 0.8; }
text_menu() { xdotool mousemove 560 360 click 3; sleep 0.8; }

start_new_document
xdotool mousemove 640 450 key ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add
sleep 0.8
xdotool key ctrl+F3
sleep 0.5
click 300 300 # the question of a frame made by a click
xdotool key Return # "Oui"
sleep 0.8
xdotool type --delay 40 "Un deux trois"
xdotool key Return
xdotool type --delay 40 "quatre cinq"
xdotool key Return
xdotool type --delay 40 "six sept"
xdotool key ctrl+Home Down
away
shot 1-typed

text_menu
xdotool key p # "&Paragraphes..."
wait_window "Propriétés de paragraphes" || true
sleep 0.5
shot 2-dialog
xdotool key alt+g ctrl+a
xdotool type --delay 60 "1.5"
sleep 0.8
shot 3-previewed
[ "$(band 1-typed 3-previewed $second_line)" -gt 300 ] || fail "the typed indent does not show at once"
xdotool key Return # OK
away
shot 4-indented
[ "$(band 1-typed 4-indented $second_line)" -gt 300 ] || fail "the second paragraph did not move"
[ "$(band 1-typed 4-indented $first_line)" -lt 50 ] || fail "the first paragraph moved too"
xdotool key ctrl+z
away
shot 5-undone
[ "$(band 1-typed 5-undone $second_line)" -lt 50 ] || fail "one Ctrl+Z does not take the indent back"

text_menu
xdotool key t # "&Tabulations..."
sleep 1
shot 6-ruler
[ "$(band 5-undone 6-ruler $above_frame)" -gt 2000 ] || fail "no ruler above the frame"
xdotool key Escape
away
shot 7-closed
[ "$(band 5-undone 7-closed $second_line)" -lt 50 ] || fail "closing the ruler changed the text"

# The indent again, a left stop clicked on the ruler at 4 cm (the frame's
# left edge is at x 300, 85.6 pixels a centimetre), OK; a Tab typed at the
# start of the second paragraph puts its text after the stop.
xdotool key ctrl+y
away
text_menu
xdotool key t
sleep 1
shot 8-ruler-again
click 642 292
click 337 248 # OK
xdotool key Home Tab
away
shot 9-tabbed
[ "$(darkest 9-tabbed 320x30+310+345)" -gt 60000 ] || fail "the tabbed text still starts before 4 cm"
[ "$(darkest 9-tabbed 300x30+645+345)" -lt 20000 ] || fail "no text after the stop at 4 cm"

doc=$work/tabs.qvs
save_as "$doc"
quit_program
open_document "$doc" "tabs"
shot 10-reopened
quit_program
[ -z "$shots" ] || cp "$doc" "$shots/"
"$qvsdump" "$doc" 2>/dev/null | grep -A3 "text frame" | tee "$work/frame.txt"
grep -Eq 'paragraph 2: left 1500000 first line 0, tabs (39|40)[0-9]{5}$' "$work/frame.txt" ||
  fail "indent and stop did not hold through saving"
grep -q 'quatre cinq' "$work/frame.txt" || fail "the text is not saved"

echo PASS
