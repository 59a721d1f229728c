#!/usr/bin/env bash
# A new user saves a new document under the name of a file already in the
# folder, with the window system's keys: the program asks before replacing
# it, over the save dialog rather than at a corner of the screen, and "Non"
# leaves the file as it was and the dialog open; Escape then leaves it.
#
#   user-replaces-a-file.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"

# The top-level window shown last (no window manager tells the active one).
newest() { xdotool search --onlyvisible --name . 2>/dev/null | sort -n | tail -1; }

printf 'ancien' >"$HOME/Ancien.qvs"
start_new_document
main=$(newest)
xdotool key ctrl+s && sleep 1.5
dialog=$(newest)
[ "$dialog" != "$main" ] || fail "no save dialog"
eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/D_/')"
xdotool key ctrl+a
xdotool type --delay 20 "$HOME/Ancien.qvs"
xdotool key Return && sleep 1.5
box=$(newest)
[ "$box" != "$dialog" ] || { shot 1-no-question; fail "no question before replacing Ancien.qvs"; }
eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/B_/')"
shot 1-question
centre_x=$((B_X + B_WIDTH / 2)) centre_y=$((B_Y + B_HEIGHT / 2))
[ "$centre_x" -gt "$D_X" ] && [ "$centre_x" -lt $((D_X + D_WIDTH)) ] &&
  [ "$centre_y" -gt "$D_Y" ] && [ "$centre_y" -lt $((D_Y + D_HEIGHT)) ] ||
  fail "the question stands at $B_X,$B_Y ($B_WIDTH x $B_HEIGHT), not over the save dialog at $D_X,$D_Y ($D_WIDTH x $D_HEIGHT)"
xdotool key Tab space && sleep 1 # "Non"
[ "$(newest)" = "$dialog" ] || { shot 2-after-non; fail "\"Non\" did not go back to the save dialog"; }
[ "$(cat "$HOME/Ancien.qvs")" = ancien ] || fail "Ancien.qvs was replaced"
xdotool key Escape && sleep 1
[ "$(cat "$HOME/Ancien.qvs")" = ancien ] || fail "Ancien.qvs was replaced"
echo PASS
