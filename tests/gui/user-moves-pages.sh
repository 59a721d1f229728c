#!/usr/bin/env bash
# A new user adds pages and reorders them by their tabs, through the real
# program on an X server with the window system's keys and mouse: a
# rectangle drawn on the first page, two pages added from the tab's menu
# ("Ajouter une nouvelle page"), the first tab dragged behind the last one,
# Ctrl+Z and Ctrl+Y. The saved document must hold the pages in the redone
# order, the rectangle on the last page.
#
#   user-moves-pages.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/pages.qvs
dump() { "$qvsdump" "$doc" 2>/dev/null; }
tabs=765 # the page tabs' row
# Pixels that differ between two screens in the page tabs' row.
tabs_differ() { compare -metric AE -crop 800x20+60+760 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

start_new_document
click 32 320                         # the drawing mode
click 152 79 && drag 560 280 680 360 # a rectangle on the first page
click 32 180                         # the arrow
shot 1-first-page
xdotool mousemove 165 $tabs click 3 && sleep 0.6
shot 2-tab-menu
# The new document has eight pages; each new one goes after page 1.
xdotool key a && sleep 0.8           # "&Ajouter une nouvelle page"
xdotool mousemove 165 $tabs click 3 && sleep 0.6
xdotool key a && sleep 0.8
shot 3-two-added
click 165 $tabs                      # "Page 1" current again
xdotool mousemove 1200 700 && sleep 0.3
shot 4-first-current
drag 165 $tabs 775 $tabs             # its tab behind the last one
xdotool mousemove 1200 700 && sleep 0.5
shot 5-moved
xdotool key ctrl+z && sleep 0.6
shot 6-undone
xdotool key ctrl+y && sleep 0.6
xdotool mousemove 1200 700 && sleep 0.3
shot 7-redone
[ "$(tabs_differ 5-moved 7-redone)" = 0 ] || fail "the redone tabs differ from the moved ones"
[ "$(tabs_differ 4-first-current 6-undone)" = 0 ] || fail "the undone tabs differ from those before the move"
[ "$(tabs_differ 4-first-current 5-moved)" != 0 ] || fail "the tabs show no move"

save_as "$doc"
dump | sed -n 1,8p
order=$(dump | sed -n 's/^page [0-9]*: "\([^"]*\)".*/\1/p' | tr -s ' ' | paste -sd'|')
[ "$order" = "Page 10|Page 9|Page 2|Page 3|Page 4|Page 5|Page 6|Page 7|Page 8|Page 1" ] ||
  fail "pages saved in the order $order"
# The rectangle went with its page, now the last one.
[ "$(dump | awk '/^page /{p=$2} /^  CLine/{print p}')" = "10:" ] || fail "the rectangle is not on the last page"
echo "PASS"
