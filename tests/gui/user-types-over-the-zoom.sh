#!/usr/bin/env bash
# A new user clicks in the zoom box, selects its text with Ctrl+A and types
# a zoom over it: the page takes that zoom. Text typed after what the box
# showed ("50 %75") is no zoom: the page stays as it was. Through the real
# program on an X server with the window system's keys and mouse.
#
#   user-types-over-the-zoom.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
export LC_ALL=fr_FR.UTF-8
# A click in the zoom box, Ctrl+A, the text typed, Enter.
type_zoom() {
  click 365 37
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  xdotool key Return && sleep 1
  xdotool mousemove 1100 700 && sleep 0.3
}
# The widths in the ratio given in hundredths, the shadow's few pixels aside.
in_ratio() { [ $(($2 * 100)) -ge $(($1 * ($3 - 4))) ] && [ $(($2 * 100)) -le $(($1 * ($3 + 4))) ]; }

start_new_document
type_zoom 50
shot 1-zoom-50
type_zoom 75
shot 2-zoom-75
w50=$(page_width 1-zoom-50) w75=$(page_width 2-zoom-75)
[ "$w50" -gt 200 ] && in_ratio "$w50" "$w75" 150 ||
  fail "\"75\" typed over the selected zoom gave a page $w75 pixels wide against $w50 at 50 %"

# Ctrl+A once more, then "56,6" and, the box's text now in place, more
# digits typed after it: the page keeps 56,6 %.
type_zoom "56,6"
shot 3-zoom-56,6
click 365 37 && xdotool key End
xdotool type --delay 40 " 150,5"
xdotool key Return && sleep 1
xdotool mousemove 1100 700 && sleep 0.3
shot 4-two-numbers
w566=$(page_width 3-zoom-56,6) wboth=$(page_width 4-two-numbers)
in_ratio "$w50" "$w566" 113 || fail "\"56,6\" gave a page $w566 pixels wide against $w50 at 50 %"
[ "$wboth" = "$w566" ] || fail "\"56,6 % 150,5\" changed the page from $w566 to $wboth pixels"
quit_program
echo PASS
