#!/usr/bin/env bash
# A new user formats text, through the real program on an X server with the
# window system's mouse and keys: a new document, zoomed in, a text frame
# made by a click answered "Oui", two paragraphs typed; a word double-clicked
# and made bold with the text bar's "Gras", bullets and a larger indent from
# the same bar; the caret moved to plain text unchecks "Gras"; then a page
# number inserted at the end of the text from the text menu (right button,
# "Insérer", "Numéro de page"). Each change must show; the saved frame holds
# the page-number field (character 29).
#
#   user-formats-text.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the same layout as user-edits-text.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/formats.qvs

# Pixels that differ between two screens over the frame's two lines.
differ() {
  compare -metric AE -crop 600x90+298+300 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}
# The text bar's buttons.
bold=(339 79) bullets=(594 79) indent=(670 79)
away() { xdotool mousemove 700 600; sleep 0.8; }

start_new_document
xdotool mousemove 640 450 key ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add
sleep 0.8
xdotool key ctrl+F3
sleep 0.5
click 300 300 # the question of a frame made by a click
xdotool key Return # "Oui"
sleep 0.8
xdotool type --delay 60 "Un deux trois"
xdotool key Return
xdotool type --delay 60 "quatre cinq"
xdotool mousemove 440 320 click --repeat 2 --delay 80 1 # "trois"
away
shot 1-typed

click "${bold[@]}"
away
shot 2-bold
[ "$(differ 1-typed 2-bold)" -gt 100 ] || fail "the bold word does not show"
click "${bullets[@]}"
away
shot 3-bullets
[ "$(differ 2-bold 3-bullets)" -gt 300 ] || fail "the bullet does not show"
click "${indent[@]}"
away
shot 4-indented
[ "$(differ 3-bullets 4-indented)" -gt 300 ] || fail "the indent does not show"

# The caret at the end of the text: "Gras" no longer shows checked.
click 560 360
xdotool key ctrl+End
away
shot 4b-caret-plain
[ "$(compare -metric AE -crop 24x24+327+67 "$work/2-bold.png" "$work/4b-caret-plain.png" null: 2>&1 || true)" -gt 100 ] ||
  fail "the bold button stays checked away from the bold word"
# The text menu.
xdotool mousemove 560 360 click 3
sleep 0.8
shot 5-menu
xdotool key i # "Insérer"
sleep 0.5
shot 6-insert-menu
xdotool key n # "Numéro de page"
away
shot 7-page-number

xdotool key Escape
sleep 0.3
xdotool key ctrl+s
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 20 "$doc"
xdotool key Return
for _ in $(seq 1 50); do [ -s "$doc" ] && break; sleep 0.1; done
[ -s "$doc" ] || fail "nothing saved"
"$qvsdump" "$doc" | grep -q 'quatre cinq'$'\x1d' || fail "no page number after the text"
"$qvsdump" "$doc" | sed -n "1,8p" | tr '\035' '#'
echo "PASS"
