#!/usr/bin/env bash
# A new user lays vertical guides on a page, saves and opens the document
# again, through the real program on an X server with the window system's
# mouse and keys: "Page" > "Quadriller la page...", only the vertical
# direction kept with a step of 7 cm, "OK"; Ctrl+S; the program quit and
# started on the saved file. The reopened page must show its guides as the
# page did before the save.
#
#   user-reopens-guides.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/guides.qvs

start_new_document
shot 1-empty
click 274 8                            # "Page"
click 342 51                           # "Quadriller la page..."
wait_window "Pavonel"
click 526 264                          # "Horizontal" unticked
xdotool mousemove 630 400 click --repeat 3 1 && sleep 0.2
xdotool type --delay 40 "7"            # the vertical step
click 626 468                          # "OK"
xdotool mousemove 1200 700 && sleep 0.5
shot 2-guides
[ "$(differ 1-empty 2-guides)" != 0 ] || fail "the grid of guides shows nothing"

save_as "$doc"
quit_program
"$qvsdump" "$doc" >/dev/null || fail "the saved file does not read"

open_document "$doc" "guides"
xdotool mousemove 1200 700 && sleep 0.5
shot 3-reopened
[ "$(differ 2-guides 3-reopened)" = 0 ] || fail "the reopened page does not show its guides as before"
echo "PASS"
