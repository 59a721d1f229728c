#!/usr/bin/env bash
# A new user leaves the "Bloc de texte" mode with F2, the pointer resting
# on the paper: the status bar shows the selection mode's prompt at once.
# In that mode again (its button on the mode palette) the user inserts a
# table ("Insertion" > "Tableau...") and then, in that mode again, a scroll
# ("Insertion" > "Parchemin"). Each insertion ends the text mode:
# the palette then shows the selection mode the program is in, the status
# bar no longer the insertion's text-frame prompt, and a click and a drag on
# empty paper select (no question about a new text frame, no new frame).
# The saved document holds the table and the scroll only.
#
#   user-inserts-in-text-block-mode.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/insertions.qvs
# Pixels that differ between two screens in the mode palette, and in the
# status bar's prompt.
palette_differs() { compare -metric AE -crop 60x190+0+155 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }
prompt_differs() { compare -metric AE -crop 700x18+0+781 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }
# After an insertion: the palette as in the selection mode, the prompt not
# the insertion's, and the empty paper selecting.
check_selection_mode() {
  sleep 0.5
  shot "$1-inserted"
  [ "$(palette_differs 0-selection-mode "$1-inserted")" -lt 20 ] ||
    fail "$1: the mode palette does not show the selection mode after the insertion"
  [ "$(prompt_differs "$1-dragging" "$1-inserted")" -gt 50 ] ||
    fail "$1: the status bar keeps the insertion's text-frame prompt"
  click 600 650
  drag 560 560 760 640
  shot "$1-paper-clicked"
  only_a_window "$1: a click on empty paper"
}
# Fails unless the program's main window is the one window shown.
only_a_window() {
  local shown
  mapfile -t shown < <(xdotool search --onlyvisible --name . 2>/dev/null)
  [ "${#shown[@]}" = 1 ] || fail "$1 opened a window (${#shown[@]} shown)"
}

start_new_document
xdotool mousemove 1000 600 && sleep 0.5
shot 0-selection-mode

# F2 under the still pointer: the status bar leaves the text-block prompt
# for the selection mode's.
click 31 227 # "Bloc de texte"
xdotool mousemove 1000 600 && sleep 0.5
shot 0-text-block-mode
xdotool key F2 && sleep 0.8
shot 0-back-with-f2
[ "$(prompt_differs 0-selection-mode 0-text-block-mode)" -gt 50 ] || fail "no text-block prompt over the paper"
[ "$(prompt_differs 0-selection-mode 0-back-with-f2)" -lt 10 ] ||
  fail "after F2 the status bar keeps the text-block prompt"

click 31 227 # "Bloc de texte"
xdotool key alt+i && sleep 0.7
xdotool key t && sleep 1 # "Tableau..."
xdotool key Return && sleep 1
drag 540 260 780 380 table-dragging
check_selection_mode table

click 31 227
xdotool key alt+i && sleep 0.7
xdotool key h && sleep 0.7 # "Parc&hemin"
drag 540 430 780 530 scroll-dragging
check_selection_mode scroll

save_as "$doc"
dump=$("$qvsdump" "$doc")
grep -q ", 2 objects" <<<"$dump" || fail "the page does not hold the table and the scroll alone: $dump"
quit_program
echo PASS
