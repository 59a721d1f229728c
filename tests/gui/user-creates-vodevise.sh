#!/usr/bin/env bash
# A new user makes a vodevise with the companion program, through the real
# program on an X server with the window system's mouse and keys: File New
# (Ctrl+N) "clients" with three fields, the wizard filled with Nom (Texte,
# 30), Ville (Texte, 40) and Age (Nombre entier), two records typed into the
# table, then File Exit. The main program's merge source then opens
# clients.sqlite, table "Table", and gives the three field names and both
# records.
#
#   user-creates-vodevise.sh PAVOBASE MERGEDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavobase=$1
mergedump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
"$pavobase" >>"$work/run.log" 2>&1 &
app=$!
wait_window "Pavonel Data Manager"
click 350 300
xdotool key ctrl+n
wait_window "Create new vodevise"
xdotool type clients
xdotool key Tab ctrl+a && xdotool type 3
xdotool key Tab ctrl+a && xdotool type "$work/"
shot 1-new-vodevise
xdotool key Return && sleep 0.8
xdotool type Nom
xdotool key Tab Tab ctrl+a && xdotool type 30
shot 2-field-wizard
xdotool key Return && sleep 0.4
xdotool type Ville
xdotool key Tab Tab ctrl+a && xdotool type 40
xdotool key Return && sleep 0.4
xdotool type Age
xdotool key Tab Down
shot 3-field-wizard-last
xdotool key Return && sleep 1
[ -s "$work/clients.sqlite" ] || fail "no vodevise created"

# The table view's first value cell, then the values with Tab: Tab in the
# last cell appends the second record.
click 43 330
xdotool type Martin && xdotool key Tab && xdotool type Paris && xdotool key Tab && xdotool type 40
xdotool key Tab && sleep 0.4
xdotool type Durand && xdotool key Tab && xdotool type Lyon && xdotool key Tab && xdotool type 35
click 12 330 # the number of record 1: the editor closes and keeps its text
shot 4-two-records

click 20 8
xdotool key x && sleep 0.4
for _ in $(seq 1 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$app" 2>/dev/null || fail "the program did not quit"

out=$("$mergedump" "$work/clients.sqlite" Table) || fail "the merge source cannot open the vodevise"
echo "$out"
expected=$'fields: Nom|Ville|Age\nrecord: Martin|Paris|40\nrecord: Durand|Lyon|35'
[ "$out" = "$expected" ] || fail "the merge source reads something else"

# The command line: an existing file given with -n is reported and kept; a
# cancelled wizard ends the program with 255; a path alone opens the file.
before=$(md5sum <"$work/clients.sqlite")
"$pavobase" "$work/clients.sqlite" -n 3 >>"$work/run.log" 2>&1 &
app=$!
wait_window "Pavonel Data Manager"
xdotool key Return
code=0 && wait "$app" || code=$?
[ "$code" = 255 ] || fail "an existing file given with -n: exit $code"
[ "$(md5sum <"$work/clients.sqlite")" = "$before" ] || fail "the existing file was changed"
"$pavobase" "$work/autre.sqlite" /n 2 >>"$work/run.log" 2>&1 &
app=$!
wait_window "Create new vodevise"
shot 5-wizard-from-command-line
xdotool key Escape
code=0 && wait "$app" || code=$?
[ "$code" = 255 ] || fail "a cancelled wizard: exit $code"
[ ! -e "$work/autre.sqlite" ] || fail "a cancelled wizard left a file"
"$pavobase" "$work/clients.sqlite" >>"$work/run.log" 2>&1 &
app=$!
wait_window "clients.sqlite - Table"
shot 6-opened-from-command-line
echo PASS
