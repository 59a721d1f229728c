#!/usr/bin/env bash
# A new user pastes text copied in a word processor into a text frame,
# through the real program on an X server with the window system's keys and
# mouse: another program offers RTF of today's form (a font table, "\ul",
# "\uN" before each accented letter), Ctrl+V in the frame being typed into.
# The frame must show the text with its bold and underline, in two
# paragraphs, one Ctrl+Z takes it back and Ctrl+Y brings it again, and the
# saved file must hold the accented letters once each.
# Then, the whole text selected, the style bar's "Style" button opens the
# character styles over the frame: the one chosen shows at once, "&Annuler"
# takes it back.
#
#   user-pastes-rtf.sh PAVONEL QVSDUMP [SHOT_DIR]
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/colle.qvs
fixture="$(dirname "$0")/../data/rtf/wordprocessor.rtf"
lines_differ() {
  compare -metric AE -crop 600x100+380+345 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}

start_new_document
xdotool mousemove 640 450 key ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add
sleep 0.8
xdotool key a && sleep 1
xdotool key Return && sleep 1 # "Oui": a frame holding "a"
xdotool key ctrl+a Delete && sleep 0.4
shot 1-empty-frame

# The word processor owns the clipboard and offers RTF only.
xclip -selection clipboard -t text/rtf -i "$fixture" &
sleep 0.5
xdotool key ctrl+v && sleep 1
shot 2-pasted
[ "$(lines_differ 1-empty-frame 2-pasted)" -gt 500 ] || fail "the paste shows nothing"
# One Ctrl+Z takes the whole paste back, Ctrl+Y brings it again.
xdotool key ctrl+z && sleep 0.6
shot 2b-undone
[ "$(lines_differ 1-empty-frame 2b-undone)" -lt 100 ] || fail "Ctrl+Z left pasted text"
xdotool key ctrl+y && sleep 0.6
shot 2c-redone
[ "$(lines_differ 2-pasted 2c-redone)" -lt 100 ] || fail "Ctrl+Y did not bring the paste back"

# The style bar's "Style" button over the whole text selected: the
# character styles, "Défaut" first; the one the arrow key reaches ("Gras")
# shows on the frame at once (left of the dialog), "&Annuler" takes it back.
left_differs() {
  compare -metric AE -crop 60x80+382+372 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}
xdotool key ctrl+a && sleep 0.4
shot 3-all-selected
click 27 79
wait_window "Style de caract"
shot 4-apply-dialog
xdotool key Down && sleep 0.8
shot 5-style-applied
[ "$(left_differs 3-all-selected 5-style-applied)" -gt 100 ] || fail "the clicked style does not show on the frame"
xdotool key Escape && sleep 0.8
shot 6-cancelled
[ "$(left_differs 3-all-selected 6-cancelled)" -lt 20 ] || fail "\"&Annuler\" left the style on the frame"
xdotool key End && sleep 0.3

save_as "$doc"
"$qvsdump" "$doc" 2>/dev/null | grep "text frame" | tee "$work/text.txt"
grep -q 'Caf.* cr.*me soulign.*e fin\\r' "$work/text.txt" || fail "the frame does not hold the first paragraph"
grep -q 'Deuxi.*me ligne' "$work/text.txt" || fail "the second paragraph is missing"
# One letter for each "\uN" and its stand-in: no doubled accent.
! grep -q 'éé\|èè\|\\xe9\\xe9' "$work/text.txt" || fail "an accent was typed twice"
echo "PASS"
