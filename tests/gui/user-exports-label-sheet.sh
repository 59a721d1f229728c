#!/usr/bin/env bash
# A new user exports a label sheet to PDF, through the real program on an X
# server with the window system's keys and mouse: an Avery-7160 sheet, a text
# frame "Bonjour Lyon" drawn in its first label, "Fichier" > "Exporter en
# PDF" > "Page courante": the PDF's one page holds the label 21 times. Then
# "Publipostage" > "Sélection base de données..." on a 30-line CSV file, a
# second frame in the first label takes the "Nom" field, and the same export
# answered "Oui" to the merge question prints each record once. A new
# document (Ctrl+N) shows no record count on the merge bar.
#
#   user-exports-label-sheet.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
printf 'Nom,Ville\r\n' >"$work/list.csv"
for i in $(seq 1 30); do printf 'Nom%s,Ville%s\r\n' "$i" "$i" >>"$work/list.csv"; done

merge_menu() { click 537 8; }
export_current_page() { export_page_pdf "$1" && sleep 1; }
wait_pdf() {
  for _ in $(seq 1 100); do [ -s "$1" ] && break; sleep 0.1; done
  [ -s "$1" ] || fail "no PDF written"
  sleep 0.5
}

start_on_avery_sheet
click 32 227 # the text-block mode
drag 530 248 620 266
xdotool type --delay 60 "Bonjour Lyon"
sleep 0.5
xdotool key F2 && sleep 0.5
click 32 180 # the arrow
click 1000 600
shot 1-first-label

export_current_page "$work/feuille.pdf"
wait_pdf "$work/feuille.pdf"
pdfinfo "$work/feuille.pdf" | grep -q "^Pages: *1$" || fail "the sheet is not one page"
count=$(pdftotext "$work/feuille.pdf" - | grep -c "Bonjour Lyon" || true)
[ "$count" = 21 ] || fail "the sheet holds the label $count times, not 21"
pdftoppm -r 40 -png -singlefile "$work/feuille.pdf" "$work/feuille"
[ -z "$shots" ] || cp "$work/feuille.png" "$shots/2-sheet-pdf.png"

# The addresses linked; the hint answered "Non".
merge_menu
click 600 29 # "Sélection base de données..."
sleep 1
xdotool type --delay 20 "$work/list.csv"
xdotool key Return && sleep 1.5
xdotool key Return && sleep 1 # "Virgule"
click 737 403 && sleep 1 # "Non"
shot 3-linked
# A second frame in the first label takes the name; the merge bar now shown
# moved the page 40 pixels down.
click 32 267 # the text-block mode
drag 540 305 624 330
merge_menu
click 577 167 # "Insertion champ..."
sleep 1
xdotool key Return && sleep 0.5 # "Nom"
xdotool key F2 && sleep 0.5
click 32 180
click 1000 600
shot 4-field

export_current_page "$work/fusion.pdf"
wait_window "Pavonel" # the merge question
shot 5-question
xdotool key Return # "Oui"
wait_pdf "$work/fusion.pdf"
pdftotext "$work/fusion.pdf" - | tr -d '\f' >"$work/fusion.txt"
for i in $(seq 1 30); do
  n=$(grep -cx "Nom$i" "$work/fusion.txt" || true)
  [ "$n" = 1 ] || fail "record $i printed $n times"
done
[ "$(grep -c "Bonjour Lyon" "$work/fusion.txt")" = 30 ] || fail "not one label a record"
pdftoppm -r 40 -png -f 1 -l 1 -singlefile "$work/fusion.pdf" "$work/fusion"
[ -z "$shots" ] || cp "$work/fusion.png" "$shots/6-merged-pdf.png"

# A new document has no source: its bar shows no count. Ctrl+N straight
# after the export: the view has the keyboard back.
xdotool key ctrl+n && sleep 2
shot 7-new-document
[ "$(darkest 7-new-document 34x14+176+32)" -gt 40000 ] || fail "the new document's bar shows a record count"
echo PASS
