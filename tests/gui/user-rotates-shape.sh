#!/usr/bin/env bash
# A new user turns a rectangle with the rotation dialog, through the real
# program on an X server with the window system's own mouse and keys: a
# rectangle drawn and picked, "Transformations > &Rotation" from its menu,
# 30 typed as the angle (the turned outline shows on the page while the
# dialog is open), "&Appliquer", then saved. The saved rectangle's frame is
# that of the turned shape.
#
#   user-rotates-shape.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/turned.qvs

start_new_document
click 32 320                         # the pencil of the mode palette
click 152 79 && drag 560 280 760 400 # a 200 x 120 rectangle
click 32 180                         # the arrow
click 660 340                        # the rectangle picked
shot 1-picked

# Its menu, "Transformations", "Rotation": the dialog opens beside the page.
xdotool mousemove 660 340 click 3 && sleep 0.5
click 735 508                        # "Transformations"
click 1030 508                       # "Rotation"
wait_window "^Rotation$"
# Moved off the page (the screen has no window manager to do it), then
# the angle field clicked and 30 typed over its value.
xdotool search --onlyvisible --name "^Rotation$" windowmove 858 170 && sleep 0.5
shot 2-dialog
click 970 230
xdotool key ctrl+a && xdotool type --delay 40 "30" && sleep 0.5
shot 3-preview
[ "$(differ 2-dialog 3-preview)" != 0 ] || fail "typing the angle drew no preview"

xdotool key Return && sleep 0.8      # "&Appliquer", the default button
shot 4-applied
[ "$(differ 1-picked 4-applied)" != 0 ] || fail "the rectangle was not turned"
xdotool key Escape && sleep 0.3      # the dialog closed
click 300 600                        # back in the page's window

save_as "$doc"
# The frame of a 200 x 120 rectangle turned by 30 degrees is about 233 x 204:
# its width over its height falls from 1.67 to about 1.14.
ratio=$("$qvsdump" "$doc" | sed -n 's/^  CLine (\([0-9-]*\), \([0-9-]*\))-(\([0-9-]*\), \([0-9-]*\)).*/\1 \2 \3 \4/p' |
        head -1 | awk '{ printf "%d", 100 * ($3 - $1) / ($4 - $2) }')
[ -n "$ratio" ] || fail "no rectangle saved"
[ "$ratio" -gt 105 ] && [ "$ratio" -lt 125 ] || fail "saved frame ratio $ratio/100, not a turned rectangle"
echo "PASS"
