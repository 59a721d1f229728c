#!/usr/bin/env bash
# A new user writes graphic text: the "T" of the mode bar, a downward drag on
# the page for the letter height, "Bœuf Été" typed, F2. The word shows where
# the drag ended, in one undo step; saved, the program quit and the document
# reopened, the page holds the same block.
#
#   user-writes-graphic-text.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/texte.qvs

start_new_document
shot 0-empty
type_graphic_text "Bœuf Été" 600 300 360
click 1000 650 # nothing selected
xdotool mousemove 1200 700 && sleep 0.3
shot 1-written
# The word is drawn between the drag's ends, the page scrolled nowhere.
[ "$(differ 0-empty 1-written)" -gt 500 ] || fail "no text on the page"
dark=$(darkest 1-written 200x60+600+300)
[ "$dark" -lt 20000 ] || fail "the word is not where the drag was ($dark)"
save_as "$doc"
quit_program
"$qvsdump" "$doc" >"$work/dump1.txt"
grep -q 'graphic text "Bœuf Été" Arial' "$work/dump1.txt" || { cat "$work/dump1.txt" >&2; fail "no graphic text saved"; }

open_document "$doc" "texte"
shot 2-reopened
quit_program
"$qvsdump" "$doc" >"$work/dump2.txt"
cmp -s "$work/dump1.txt" "$work/dump2.txt" || fail "the reopened document changed"
echo PASS
