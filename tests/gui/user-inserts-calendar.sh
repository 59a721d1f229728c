#!/usr/bin/env bash
# A new user chooses "Insertion" > "Calendrier mensuel...", picks May 2010
# with "Initiales" and "Indiquer le mois et l'année", OK and a click on the
# page: a calendar titled "Mai 2010" over "L M M J V S D" with the 1 under
# the first "S". Then "Insertion" > "Table d'une base de données..." on a
# three-record CSV file with the field names: a 4 x 3 table of its values.
# Saved, the program quit and the document reopened, both are unchanged.
#
#   user-inserts-calendar.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/calendrier.qvs
printf 'Nom,Ville,Age\r\nDupont,Paris,41\r\nMartin,Lyon,35\r\nDurand,Nice,28\r\n' >"$work/clients.csv"

start_new_document
xdotool key alt+i && sleep 0.7 # "&Insertion"
xdotool key m                  # "Calendrier &mensuel..."
wait_window "^Calendrier$"
shot 1-dialog
# The month list has the focus: May, then the year list: 2010.
xdotool type --delay 80 "Mai" && sleep 0.5
xdotool key Tab && xdotool type --delay 80 "2010" && sleep 0.5
# "Indiquer le nom des jours" and "Initiales" are already chosen: "Indiquer le mois et l'année".
click 467 382
shot 2-may-2010
xdotool key Return && sleep 1
xdotool mousemove 500 300 && sleep 0.3 && xdotool mousemove 520 310 && sleep 0.5
xdotool click 1 && sleep 1
click 1150 700 # nothing selected
shot 3-calendar

xdotool key alt+i && sleep 0.7 # "&Insertion"
xdotool key b && sleep 1.5     # "Table d'une &base de données..."
shot 4-data-file
xdotool type --delay 20 "$work/clients.csv"
xdotool key Return && sleep 1.5
shot 5-separator
xdotool key Return && sleep 1.5 # "Virgule"
shot 6-fields
click 353 452 # "Nom des champs"
click 786 505 # "OK"
xdotool mousemove 780 300 && sleep 0.3 && xdotool mousemove 800 310 && sleep 0.5
xdotool click 1 && sleep 1
click 1150 700
shot 7-both

save_as "$doc"
dump=$("$qvsdump" "$doc")
echo "$dump" >"$work/dump.txt"
[ -z "$shots" ] || cp "$work/dump.txt" "$shots/dump.txt"
grep -q "table 8 x 7" <<<"$dump" || fail "no calendar of 8 rows: $dump"
grep -q 'cell 0, 0: "Mai 2010"' <<<"$dump" || fail "the calendar is not titled Mai 2010"
for c in 0:L 1:M 2:M 3:J 4:V 5:S 6:D; do
  grep -q "cell 1, ${c%%:*}: \"${c#*:}\"" <<<"$dump" || fail "no day name ${c#*:} in column ${c%%:*}"
done
grep -q 'cell 2, 5: "1"' <<<"$dump" || fail "the 1 is not under the first S"
grep -q "table 4 x 3" <<<"$dump" || fail "no 4 x 3 table"
for v in '0, 0: "Nom"' '1, 0: "Dupont"' '2, 1: "Lyon"' '3, 2: "28"'; do
  grep -q "cell $v" <<<"$dump" || fail "no cell $v"
done
quit_program

open_document "$doc" "calendrier"
click 1150 700
shot 8-reopened
[ "$(differ 7-both 8-reopened)" -lt 200 ] || fail "the reopened document does not look the same"
cp "$doc" "$work/again.qvs"
xdotool key ctrl+s && sleep 1.5
[ "$("$qvsdump" "$doc" | grep -c "table\|cell")" = "$(grep -c "table\|cell" "$work/dump.txt")" ] ||
  fail "the reopened tables differ"
diff <("$qvsdump" "$doc" | grep "table\|cell") <(grep "table\|cell" "$work/dump.txt") >/dev/null ||
  fail "the reopened tables differ"
quit_program
echo PASS
