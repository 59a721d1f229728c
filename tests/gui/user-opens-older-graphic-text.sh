#!/usr/bin/env bash
# A user opens a document of an older format holding graphic text and a
# word-wrapped text of a frame, through the real program on an X server: the
# text shows on the page, and once saved (Ctrl+S) the document holds the
# graphic text in the current form and a text frame in place of the
# word-wrapped text, and opens again showing the same page.
#
#   user-opens-older-graphic-text.sh PAVONEL QVSDUMP DOCUMENT [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
source_doc=$3
shots=${4:-}

source "$(dirname "$0")/session.sh"
doc=$work/ancien.qvs
cp "$source_doc" "$doc"
dump() { "$qvsdump" "$doc"; }

open_document "$doc" "ancien"
xdotool mousemove 1200 700 && sleep 0.5
shot 1-opened
[ "$(darkest 1-opened 60x20+518+216)" = 0 ] || fail "the graphic text is not drawn"
# The frame's small letters are smoothed: ink, not always a pure black pixel.
[ "$(darkest 1-opened 40x18+520+281)" -lt 20000 ] || fail "the frame's text is not drawn"
dump | grep -q 'graphic text "Ancien"' || fail "the older graphic text does not read"

xdotool key ctrl+s && sleep 1.5
out=$(dump)
grep -q 'graphic text "Ancien" Liberation Sans 24 pt' <<<"$out" || fail "the saved graphic text: $out"
grep -q 'text frame 0 of 1: "Mots du cadre a couper' <<<"$out" || fail "no text frame of the wrapped text: $out"
grep -q CWWBlock <<<"$out" && fail "the word-wrapped block was saved: $out"
quit_program

open_document "$doc" "ancien"
xdotool mousemove 1200 700 && sleep 0.5
shot 2-reopened
[ "$(differ 1-opened 2-reopened)" = 0 ] || fail "the reopened page differs from the opened one"
echo "PASS"
