#!/usr/bin/env bash
# A new user makes word art of a Christmas greeting and prints it, through
# the real program on an X server: "Joyeux Noël" typed in graphic-text mode,
# "Transformer en tags..." from its right-click menu and OK on the first
# style. Without any further event the window shows what a full repaint
# shows (every window exposed again), the letters and the diaeresis in the
# style's green surround; Ctrl+P to a PDF shows the greeting too, and the
# saved document holds the word art.
#
#   user-tags-christmas-greeting.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
pdf=$HOME/print.pdf # the print dialog's proposed file
# Green pixels (the style's outlines) in a part of a picture.
greens() {
  convert "$work/$1.png" -crop "$2" txt:- |
    awk 'NR > 1 { split($2, c, /[(),]/); n += (c[3] > 100 && c[2] < 150 && c[4] < 150) } END { print n + 0 }'
}

start_new_document
type_graphic_text "Joyeux Noël" 520 300 360 Escape
click 31 180   # the selection tool
click 1000 600 # nothing selected
shot 1-text

xdotool mousemove 540 325 click 3 && sleep 1
shot 2-menu
click 633 392 # "Transformer en tags..."
wait_window "Tags"
shot 3-dialog
xdotool key Return
sleep 2
shot 4-after-ok
# Every window painted again from the document, as after being uncovered.
xrefresh
sleep 1.5
shot 5-repainted
changed=$(differ 4-after-ok 5-repainted)
[ "$changed" -lt 30 ] || fail "the word art shows only after a repaint: $changed pixels change"
[ "$(greens 5-repainted 700x200+300+250)" -gt 500 ] || fail "no green word art on the page"

xdotool key ctrl+p
sleep 2
shot 6-print-dialog
xdotool key Return # "Imprimer"
one_a4_pdf "$pdf" 100 7-printed-page
[ "$(greens page 827x1169+0+0)" -gt 200 ] || fail "no green word art on the printed page"
save_as "$HOME/noel.qvs"
quit_program
"$qvsdump" "$HOME/noel.qvs" | grep -q "CTag" || fail "no word art saved"
echo PASS
