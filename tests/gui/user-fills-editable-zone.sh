#!/usr/bin/env bash
# A new user gives every page a text of its own in one shared place, through
# the real program on an X server: the first page made the master page from
# the page's menu ("Convertir en page maître"), its menu's "Insertion" >
# "Zone éditable" placed by a click; on page 2 a right click on the zone
# offers "Modifier le texte", whose dialog takes "Bonjour". Saved, closed and
# opened again, page 2 shows "Bonjour" and the file holds it for page 2 only.
#
#   user-fills-editable-zone.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/zone.qvs
tabs=765 # the page tabs' row
# Pixels that differ where the zone shows.
zone() { compare -metric AE -crop 200x40+520+285 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

start_new_document
xdotool mousemove 1000 600 click 3 && sleep 0.8
xdotool key Up Return && sleep 0.8 # "Convertir en page maître", the last entry
shot 1-master
xdotool mousemove 1000 600 click 3 && sleep 0.8
xdotool key i && sleep 0.6           # "&Insertion"
xdotool key Up Return && sleep 0.8   # "Zone éditable", its last entry
click 560 300                        # placed there
click 1000 600
shot 2-zone-on-master
click 279 770                        # "Page 2"
shot 3-page-2
xdotool mousemove 578 303 click 3 && sleep 0.8
shot 4-zone-menu
xdotool key Down Return              # "Modifier le texte", the first entry
wait_window "Modifier la valeur"
xdotool key ctrl+a
xdotool type --delay 60 "Bonjour"
shot 5-dialog
click 690 388                        # OK
click 1000 600
shot 6-edited
[ "$(zone 3-page-2 6-edited)" -gt 20 ] || fail "page 2 does not show its text"
click 190 770                        # the master page still shows the placeholder
shot 7-master-again
[ "$(zone 2-zone-on-master 7-master-again)" = 0 ] || fail "the master page's zone changed"

save_as "$doc"
quit_program
"$qvsdump" "$doc" | grep "zone text" || true
texts=$("$qvsdump" "$doc" | sed -n 's/^    zone text \([0-9]*\): "\(.*\)"$/\1=\2/p' | grep -v '=$' | paste -sd'|')
[ "$texts" = "2=Bonjour" ] || fail "the zone's texts saved are $texts"
open_document "$doc" "zone"
click 279 770
click 1000 600
shot 8-reopened
[ "$(zone 6-edited 8-reopened)" = 0 ] || fail "page 2 shows another text after reopening"
echo "PASS"
