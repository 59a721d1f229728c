#!/usr/bin/env bash
# A new user zooms in, chooses "Insertion" > "Code barre...", clicks on the
# page and types 123456789012 into the barcode dialog: a barcode reader reads
# 1234567890128 from the window. Alt+Enter, "128" with "ABC": it reads ABC,
# and Ctrl+Z gives the EAN-13 back. Saved, the program quit and the document
# reopened, the reader finds the same number.
#
#   user-inserts-barcode.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/code.qvs

# What a barcode reader finds on a screen.
read_screen() { zbarimg -q --raw "$work/$1.png" 2>/dev/null | head -1 || true; }

start_new_document
xdotool mousemove 640 450 key ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add
sleep 0.8
shot 1-zoomed
xdotool key alt+i && sleep 0.7 # "&Insertion"
xdotool key c && sleep 0.7     # "&Code barre..."
xdotool mousemove 500 350 && sleep 0.3 && xdotool mousemove 520 360 && sleep 0.5
shot 2-placing
xdotool click 1
wait_window "^Code-barres$"
shot 3-dialog
click 644 290 # the EAN-13 digits
xdotool type --delay 30 "123456789012"
sleep 0.3
shot 4-typed
xdotool key Return && sleep 1
# The symbol fills its frame to the last bar: the selection's outline would
# stand in its quiet zone, so the reader looks at it unselected.
click 1200 700 && sleep 0.5
shot 5-ean13
[ "$(read_screen 5-ean13)" = 1234567890128 ] || fail "the reader does not find 1234567890128"

xdotool key ctrl+a && sleep 0.5 # the barcode selected again
xdotool key alt+Return
wait_window "^Code-barres$"
shot 6-properties
click 429 318 # "128 :"
click 709 318 # its text
xdotool type --delay 30 "ABC"
xdotool key Return && sleep 1
click 1200 700 && sleep 0.5
shot 7-code128
[ "$(read_screen 7-code128)" = ABC ] || fail "the reader does not find ABC"
xdotool key ctrl+z && sleep 1
click 1200 710 && sleep 0.5
shot 8-undone
[ "$(read_screen 8-undone)" = 1234567890128 ] || fail "Ctrl+Z did not give the EAN-13 back"

save_as "$doc"
quit_program
open_document "$doc" "code"
xdotool mousemove 640 450 key ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add
sleep 1
xdotool mousemove 1200 700 && sleep 0.5
shot 9-reopened
[ "$(read_screen 9-reopened)" = 1234567890128 ] || fail "the reopened barcode does not read 1234567890128"
echo PASS
