#!/usr/bin/env bash
# A new user starts on an Avery-7160 label sheet and links it to a list of
# addresses, through the real program on an X server with the window
# system's keys and mouse:
# "Publipostage" > "Sélection base de données..." on a 30-line CSV file, the
# comma separator, the hint answered "Non" with its box cleared; the merge
# bar shows record 1 of 30 and its arrow steps to record 2; a text frame
# takes three fields from "Insertion champ...". The document,
# saved and reopened with its merge fields, comes back in marker mode; "Affichage
# Valeurs" shows record 1 again; "Recherche..." finds Dupont's record;
# "Filtre et Tri..." keeps the Parisians, sorts them by name descending and
# leaves two of them unticked; "Fusion" > "vers nouveau document..." asks
# for the merge options and opens a new document of the records
# kept, in that order: one sheet whose first four labels hold them.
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

# A label document: the start-up wizard's "Démarrer à partir d'un papier
# Pavonel", "Étiquettes", "17 à 24 par feuille", Avery-7160.
start_on_avery_sheet
shot 0-label-sheet
# A rectangle in the first label, for the merge to copy.
click 32 320
click 152 79 && drag 522 244 560 262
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

# A text frame of three merge fields: "Insertion champ..." three times
# (Nom, Ville, Nom) while the frame is typed into.
click 32 267 # the text-block mode, below the merge bar now shown
drag 522 268 622 300
for field in 0 1 0; do insert_merge_field $field; done
shot 6b-fields
xdotool key F2 && sleep 0.5
click 32 180 # the arrow
click 1100 650
save_as "$doc"
"$qvsdump" "$doc" | grep -q "merge: \"$work/\" table \"list#csv\" connect \"Text;,\"" || fail "the link is not saved"
"$qvsdump" "$doc" | grep -q ", 3 fields" || fail "the document does not carry its three fields"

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
# Sorted by name, descending; two of the six unticked in the manual choice.
click 752 190 && sleep 0.5 # "Tri des Enregistrements"
click 496 266 && xdotool key Down Return && sleep 0.3 # "Nom"
click 597 280 # "Décroissant"
shot 10-sort
click 617 190 && sleep 0.5 # "Filtre manuel", sorted: Nom30 and Nom20 unticked
xdotool mousemove 440 233 keydown ctrl click 1 keyup ctrl && sleep 0.2
xdotool mousemove 440 261 keydown ctrl click 1 keyup ctrl && sleep 0.2
shot 10-manual
click 771 532 && sleep 1 # OK
shot 10-filtered
same_count 9-record-17 10-filtered && fail "the count did not follow the filter"
type_record 1
click 263 39 # "Dernier enregistrement"
shot 10-last
# The bar goes through the six filtered records; the merge takes the ticked.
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
# One sheet whose first four labels take the records kept, each with the
# rectangle and the frame, whose fields hold the record's values, in the
# sorted order.
grep -q "pages 1," "$work/merged.txt" || fail "the merge did not make one sheet"
grep -q ', 8 objects$' "$work/merged.txt" || fail "the labels do not hold the rectangle and the frame"
order=$(sed -n 's/.*text frame 0 of 1: "\(Nom[0-9]*\) Paris .*/\1/p' "$work/merged.txt" | tr '\n' ' ')
[ "$order" = "Nom5 Nom25 Nom15 Nom10 " ] || fail "the labels are not the records kept, sorted: $order"
echo "PASS"
