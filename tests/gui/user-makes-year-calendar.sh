#!/usr/bin/env bash
# A new user chooses "Insertion" > "Calendrier mensuel...", picks 2021 with
# "Insérer les 12 mois" and OK: the twelve months of 2021 as one group on
# the page. Ctrl+A and Alt+Enter open "Calendrier" again; the year 2022
# and OK give every month its 2022 days. Ctrl+Z goes back to 2021, a
# second Ctrl+Z takes the year away.
#
#   user-makes-year-calendar.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/annee.qvs

start_new_document
xdotool key alt+i && sleep 0.7 # "&Insertion"
xdotool key m                  # "Calendrier &mensuel..."
wait_window "^Calendrier$"
xdotool key Tab && xdotool type --delay 80 "2021" && sleep 0.5
click 467 408 # "Insérer les 12 mois"
shot 1-dialog
xdotool key Return && sleep 2
shot 2-year-2021

# The months whose 1st is a Monday (2021: February, March, November;
# 2022: August), and the tables on the page.
mondays() { "$qvsdump" "$doc" | grep -c 'cell 1, 0: "1"$' || true; }
tables() { "$qvsdump" "$doc" | grep -c 'table 7 x 7\|table 6 x 7\|table 5 x 7' || true; }
save_as "$doc"
"$qvsdump" "$doc" >"$work/dump-2021.txt"
[ -z "$shots" ] || cp "$work/dump-2021.txt" "$shots/"
[ "$(tables)" = 12 ] || fail "not twelve calendars: $(cat "$work/dump-2021.txt")"
[ "$(mondays)" = 3 ] || fail "not the months of 2021"
grep -q "year of calendars" "$work/dump-2021.txt" || fail "the calendars are not one year group"

# Ctrl+A selects the year (a click picks one month); Alt+Enter: its
# properties, the year list opened and 2022 typed.
click 1150 700
xdotool key ctrl+a && sleep 0.5
xdotool key alt+Return
wait_window "^Calendrier$"
click 715 303
xdotool type --delay 80 "2022" && sleep 0.5
xdotool key Return && sleep 0.5
shot 3-properties
xdotool key Return && sleep 2
shot 4-year-2022
xdotool key ctrl+s && sleep 1.5
[ "$(tables)" = 12 ] || fail "not twelve calendars after the change"
[ "$(mondays)" = 1 ] || fail "the months are not those of 2022"

xdotool key ctrl+z && sleep 2
click 1150 700 # nothing selected, as after the insertion
shot 5-undone
xdotool key ctrl+s && sleep 1.5
[ "$(mondays)" = 3 ] || fail "undo did not bring 2021 back"
[ "$(differ 2-year-2021 5-undone)" -lt 200 ] || fail "the page does not look as in 2021"
xdotool key ctrl+z && sleep 2
xdotool key ctrl+s && sleep 1.5
[ "$(tables)" = 0 ] || fail "one undo did not take the year away"
shot 6-empty
quit_program
echo PASS
