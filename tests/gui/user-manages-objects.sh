#!/usr/bin/env bash
# A new user's object manager: twelve rectangles drawn, F9, the back-most
# row dragged above the first one, the new front one locked with its row's
# button, then saved. The saved page must hold the twelve rectangles, the
# one dragged now in front of the one drawn last.
#
#   user-manages-objects.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/objects.qvs

start_new_document
click 32 320                          # the drawing mode
for i in 0 1 2 3 4 5 6 7 8 9 10 11; do
  x=$((560 + (i % 4) * 100)); y=$((280 + (i / 4) * 100))
  click 152 79 && drag $x $y $((x + 60)) $((y + 50))
done
click 32 180                          # the arrow
xdotool key F9 && sleep 1
shot 1-manager
drag 132 225 132 176                  # the second row above the first
shot 2-dragged
[ "$(differ 1-manager 2-dragged)" != 0 ] || fail "the drag changed nothing"
click 283 181                         # the front row's lock
shot 3-locked
[ "$(differ 2-dragged 3-locked)" != 0 ] || fail "locking changed nothing on the page"
click 1100 650                        # back to the page, for its keys
save_as "$doc"
quit_program
lefts=$("$qvsdump" "$doc" | sed -n 's/^  CLine (\([0-9-]*\), .*/\1/p')
[ "$(echo "$lefts" | wc -l)" = 12 ] || fail "saved $(echo "$lefts" | wc -l) rectangles instead of 12"
# Listed back to front: the last two drawn changed places.
last=$(echo "$lefts" | tail -1); before=$(echo "$lefts" | tail -2 | head -1)
[ "$last" -lt "$before" ] || fail "the dragged row did not come to the front"
echo "PASS"
