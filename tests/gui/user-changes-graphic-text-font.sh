#!/usr/bin/env bash
# A new user gives graphic text a narrower face from the text bar's font box:
# "Bonjour monde" typed in graphic-text mode, all of it selected with Ctrl+A,
# "Liberation Sans Narrow" typed into the font box and Enter; then the block,
# taken with the arrow, in "DejaVu Sans" and back in the narrow face, that
# change undone and redone. After each narrowing no ink is left beyond the
# text, its highlight or its handles, measured against the text drawn afresh:
# no tail of the wider drawing.
#
#   user-changes-graphic-text-font.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/police.qvs
# The rightmost column holding ink across the text's rows, inside the
# page's margins (their dotted lines left out).
right_ink() {
  convert "$work/$1.png" -crop 275x50+565+292 -colorspace Gray -threshold 50% txt:- |
    awk -F'[,:]' '/#000000|black/ { x = $1 + 0; if (x > last) last = x } END { print last + 565 }'
}
# Sets the font box of the text bar to a face, typed, then Enter.
set_face() {
  click 140 76
  xdotool key ctrl+a
  xdotool type --delay 30 "$1"
  xdotool key Return && sleep 1
}
# The text's extent as the page shows it drawn afresh: left unselected,
# another page shown and this one again; shot $1.
plain_extent() {
  click 32 180 # the arrow
  click 1100 650
  click 230 770 && sleep 0.8 # "Page 2"
  click 164 770 && sleep 0.8 # "Page 1"
  shot "$1"
  right_ink "$1"
}
# A face change leaves no ink beyond the new text, its highlight or
# handles (the handles stand up to 14 pixels beyond the text drawn afresh,
# $2); $1 names the step.
no_tail() {
  local shown
  shown=$(right_ink "$1")
  [ "$shown" -le $(($2 + 14)) ] || fail "$1: ink up to x = $shown, where the text now ends at $2"
}

start_new_document
click 31 273 # graphic-text mode
drag 570 300 570 330
xdotool type --delay 60 "Bonjour monde"
sleep 0.5
xdotool key ctrl+a && sleep 0.5
shot 1-typed
wide=$(right_ink 1-typed)
set_face "Liberation Sans Narrow"
shot 2-narrow-while-typing
xdotool key F2 && sleep 0.5
narrow=$(plain_extent 2-narrow-afresh)
[ "$narrow" -lt $((wide - 20)) ] || fail "the narrow face did not take (ink to $narrow, before $wide)"
no_tail 2-narrow-while-typing "$narrow"

click $((570 + (narrow - 570) / 2)) 315 # the block, with the arrow
set_face "DejaVu Sans"
shot 3-wide-block
wider=$(plain_extent 3-wide-afresh)
[ "$wider" -gt $((narrow + 20)) ] || fail "the wide face did not take (ink to $wider, before $narrow)"
no_tail 3-wide-block "$wider"
click $((570 + (narrow - 570) / 2)) 315
set_face "Liberation Sans Narrow"
shot 4-narrow-block
again=$(plain_extent 4-narrow-afresh)
[ "$again" -lt $((wider - 20)) ] || fail "the narrow face did not take again (ink to $again, before $wider)"
no_tail 4-narrow-block "$again"
# Undone to the wide face and redone: the redo leaves no tail either.
click $((570 + (again - 570) / 2)) 315
xdotool key ctrl+z && sleep 1
shot 5-undone
[ "$(right_ink 5-undone)" -gt $((again + 20)) ] || fail "the undo did not give the wide face back"
xdotool key ctrl+y && sleep 1
shot 6-redone
no_tail 6-redone "$again"

save_as "$doc"
quit_program
"$qvsdump" "$doc" | grep -q 'graphic text "Bonjour monde"' || fail "the text is not saved"
echo PASS
