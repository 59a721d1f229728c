#!/usr/bin/env bash
# A new user links a document to a list of addresses, through the real
# program on an X server with the window system's keys and mouse:
# "Publipostage" > "Sélection base de données..." on a 30-line CSV file, the
# comma separator, the hint answered "Non" with its box cleared; the merge
# bar shows record 1 of 30 and its arrow steps to record 2. The document,
# saved and reopened with merge fields, comes back in marker mode; "Affichage
# Valeurs" shows record 1 again; "Recherche..." finds Dupont's record;
# "Filtre et Tri..." keeps the Parisians; "Fusion" > "vers nouveau
# document..." asks for the merge options and opens a new document of one
# sheet per record kept.
#
#   user-merges-records.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/linked.qvs
printf 'Nom,Ville\r\n' >"$work/list.csv"
# Dupont is record 17; every fifth person lives in Paris (six of them).
for i in $(seq 1 30); do
  name=Nom$i town=Ville$i
  [ "$i" = 17 ] && name=Dupont
  [ $((i % 5)) = 0 ] && town=Paris
  printf '%s,%s\r\n' "$name" "$town" >>"$work/list.csv"
done

merge_menu() { click 537 8; }
# The merge bar's record box and count, read from the screen: the box's
# digits are dark pixels, an empty box has none.
box_has_digits() { [ "$(darkest "$1" 30x14+143+32)" -lt 20000 ]; }
# Whether two shots show the same record box, or the same count label.
same_box() { [ "$(compare -metric AE -crop 30x10+147+34 "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = 0 ]; }
same_count() { [ "$(compare -metric AE -crop 34x14+176+32 "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = 0 ]; }
# A record number typed into the bar's record box.
# The view takes the focus back, so that no caret blinks in the box.
type_record() { click 160 39; xdotool key Home shift+End; xdotool type "$1"; xdotool key Return; click 1100 650; }

start_new_document
# A rectangle on the first page, for the merge to copy.
click 32 320
click 152 79 && drag 560 280 680 360
click 32 180
merge_menu
shot 1-merge-menu
click 600 29 # "Sélection base de données..."
sleep 1
shot 2-data-file
xdotool type --delay 20 "$work/list.csv"
xdotool key Return && sleep 1.5
shot 3-separator
xdotool key Return && sleep 1 # "Virgule"
shot 4-hint
click 404 376 # "Afficher ce message dans le futur." cleared
click 737 403 # "Non"
sleep 1
shot 5-record-1
box_has_digits 5-record-1 || fail "the record box shows no record"
ini=$(find "$work/config" -name '*.ini' | head -1)
grep -q '^MsgHelpMailMerging=0' "$ini" || fail "the hint's box did not reach the profile"
grep -q "^db1=$work/list.csv" "$ini" || fail "the source is not in the recent list"

click 239 39 # the bar's "Enregistrement suivant"
shot 6-record-2
[ "$(compare -metric AE -crop 40x14+143+32 "$work/5-record-1.png" "$work/6-record-2.png" null: 2>&1 || true)" != 0 ] ||
  fail "the record box did not move on"

save_as "$doc"
"$qvsdump" "$doc" | grep -q "merge: \"$work/\" table \"list#csv\" connect \"Text;,\"" || fail "the link is not saved"
# No command places merge fields yet: the document is given the count that
# three fields of a frame would store.
perl -0777 -pi -e 's/(\x08list#csv\x06Text;,)\x00\x00\x00\x00/$1\x03\x00\x00\x00/' "$doc"
"$qvsdump" "$doc" | grep -q ", 3 fields" || fail "the document does not carry its fields"

kill "$app" && wait "$app" 2>/dev/null || true
"$pavonel" "$doc" >>"$work/run.log" 2>&1 &
app=$!
wait_window "linked"
sleep 2
shot 7-reopened
box_has_digits 7-reopened && fail "a reopened document shows a record instead of its markers"

merge_menu
click 575 51 # "Affichage Valeurs"
shot 8-values
box_has_digits 8-values || fail "the values show no record"

# "Recherche...": "Dupont" in the name field, "Suivant" (the default button).
merge_menu
click 560 97
wait_window "Recherche d'un enregistrement"
xdotool type --delay 20 "Dupont"
xdotool key Return && sleep 0.6
shot 9-search
xdotool key Escape && sleep 0.6
shot 9-found
type_record 1 && shot 9-record-1
type_record 17 && shot 9-record-17
same_box 9-found 9-record-1 && fail "the search did not move"
same_box 9-found 9-record-17 || fail "the search did not land on Dupont's record"

# "Filtre et Tri...": Ville "est égal à" Paris. The count falls to the six
# Parisians, and the last-record arrow stops at the sixth.
merge_menu
click 560 119 # "Filtre et Tri..."
wait_window "Filtrer et trier"
shot 10-filter-sort
click 466 222 && xdotool key Down Down Return && sleep 0.3 # "Ville"
click 793 222 && xdotool type --delay 20 "Paris"
shot 10-filter-row
click 748 532 && sleep 1 # OK
shot 10-filtered
same_count 9-record-17 10-filtered && fail "the count did not follow the filter"
type_record 1
click 263 39 # "Dernier enregistrement"
shot 10-last
type_record 6 && shot 10-record-6
same_box 10-last 10-record-6 || fail "the last record is not the sixth"
type_record 7 && shot 10-record-7
same_box 10-record-6 10-record-7 || fail "the box went past the filtered records"

merge_menu
click 542 143 # "Fusion"
shot 11-merge-submenu
click 830 143 # "vers nouveau document..."
wait_window "Fusion"
shot 12-merge-options
xdotool key Return
wait_window "MailMerging"
sleep 1
shot 13-merged-document
save_as "$work/merged.qvs"
"$qvsdump" "$work/merged.qvs" >"$work/merged.txt"
# One sheet per filtered record, each holding the rectangle.
grep -q "pages 6," "$work/merged.txt" || fail "the merge did not make one sheet per record"
[ "$(grep -c '^page [0-9]*: "Page *1 - [0-9]*"' "$work/merged.txt")" = 6 ] || fail "the sheets are not named after the page"
[ "$(grep -c ', 1 objects$' "$work/merged.txt")" = 6 ] || fail "a sheet lacks the rectangle"
echo "PASS"
