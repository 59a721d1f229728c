#!/usr/bin/env bash
# A new user scans a picture from the Insertion menu's "Sca&nner une image"
# / "&Acquisition...": our scan dialog at 150 dpi, OK, and the scanned
# picture follows the pointer until a click lands it. A second scan
# cancelled in the dialog leaves the page as it was. Saved, the program quit
# and the document reopened, the picture is there. SANE sees only its
# "test" backend (a solid black sheet), from a configuration of our own.
#
#   user-scans-picture.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
mkdir -p "$work/sane"
echo test >"$work/sane/dll.conf"
export SANE_CONFIG_DIR=$work/sane
doc=$HOME/scan.qvs

start_new_document
shot 1-new
xdotool key alt+i && sleep 0.7   # "&Insertion"
xdotool key n && sleep 0.5       # "Sca&nner une image"
xdotool key a && sleep 1.5       # "&Acquisition..."
wait_window "Numériser"
shot 2-scan-dialog
xdotool key Return && sleep 3    # OK at 150 dpi
xdotool mousemove 500 300 && sleep 0.3
xdotool mousemove 520 320 && sleep 0.7
shot 3-following
click 520 320
sleep 1
shot 4-placed
dark=$(darkest 4-placed 60x60+560+380)
[ "$dark" -lt 5000 ] || fail "no scanned picture on the page: darkest $dark"
click 1100 600 # nothing selected
shot 4-page

xdotool key alt+i && sleep 0.7
xdotool key n && sleep 0.5
xdotool key a && sleep 1.5
wait_window "Numériser"
xdotool key Escape && sleep 1    # Cancel in our dialog
shot 5-cancel-message
xdotool key Return && sleep 1    # the failure message
click 1100 600
shot 6-after-cancel
[ "$(differ 4-page 6-after-cancel)" -lt 50 ] || fail "the cancelled scan changed the page"

save_as "$doc"
quit_program
"$qvsdump" "$doc" | grep -q "CForeBmp" || fail "no picture saved"

open_document "$doc" "scan"
shot 7-reopened
dark=$(darkest 7-reopened 60x60+560+380)
[ "$dark" -lt 5000 ] || fail "the reopened picture is not drawn: darkest $dark"
echo PASS
