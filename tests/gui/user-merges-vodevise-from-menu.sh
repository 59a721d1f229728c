#!/usr/bin/env bash
# A new user makes a vodevise from the main program's menu and prints it on
# labels, through the installed program on an X server with the window
# system's mouse and keys. The build is installed into a private prefix;
# its pavonel starts on an Avery-7160 sheet; "Publipostage" > "Gestion base
# de données..." opens the installed data manager (with its window icon; the
# install holds its desktop entry and icon). There File New "clients" with
# Nom and Ville; two records typed in the table, Tab going on from the last
# field as a hurried user does, which leaves an empty third one behind; File
# Exit. Back in pavonel a text frame "Client <<Nom>> <<Ville>>" in the first
# label, "Sélection base de données..." on clients.sqlite, then "Fusion" >
# "vers imprimante...", its options answered, and in the print dialog the
# PDF file output chosen from the printer list: the PDF holds exactly the
# two records, one label each.
#
#   user-merges-vodevise-from-menu.sh CMAKE BUILD_DIR [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
cmake=$1
build=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
install_build "$cmake" "$build"
grep -qx 'Exec=pavobase %f' "$work/prefix/share/applications/pavobase.desktop" || fail "no desktop entry for pavobase"
grep -qx 'Icon=pavobase' "$work/prefix/share/applications/pavobase.desktop" || fail "the desktop entry names no icon"
[ -s "$work/prefix/share/icons/hicolor/scalable/apps/pavobase.svg" ] || fail "no icon installed for pavobase"
pdf=$work/etiquettes.pdf
export PAVOBASE_NO_SPLASH=1

# A label document: the start-up wizard's "Démarrer à partir d'un papier
# Pavonel", "Étiquettes", "17 à 24 par feuille", Avery-7160.
start_on_avery_sheet
shot 0-label-sheet

# "Publipostage" > "Gestion base de données..." (its letter G, then Enter:
# the address book's item shares the letter).
click 537 8
shot 1-merge-menu
xdotool key g Return
wait_window "Pavonel Data Manager"
manager=$(xdotool search --onlyvisible --name "Pavonel Data Manager" | head -1)
xprop -id "$manager" _NET_WM_ICON | grep -q "Icon (48 x 48)" || fail "the data manager's window has no icon"
shot 2-data-manager
xdotool key ctrl+n
wait_window "Create new vodevise"
xdotool type clients
xdotool key Tab ctrl+a && xdotool type 2
xdotool key Tab ctrl+a && xdotool type "$work/"
xdotool key Return && sleep 0.8
xdotool type Nom
xdotool key Tab Tab ctrl+a && xdotool type 30
xdotool key Return && sleep 0.4
xdotool type Ville
xdotool key Tab Tab ctrl+a && xdotool type 30
xdotool key Return && sleep 1
[ -s "$work/clients.sqlite" ] || fail "no vodevise created"
# The table view's first value cell, then the values with Tab: Tab in the
# last cell of a record goes on to a new one.
click 43 330
xdotool type Martin && xdotool key Tab && xdotool type Paris && xdotool key Tab && sleep 0.4
xdotool type Durand && xdotool key Tab && xdotool type Lyon && xdotool key Tab && sleep 0.4
shot 3-two-records
xdotool key Escape
click 20 8 # "File"
xdotool key x && sleep 0.4
for _ in $(seq 1 50); do xdotool search --onlyvisible --name "Pavonel Data Manager" >/dev/null 2>&1 || break; sleep 0.1; done
! xdotool search --onlyvisible --name "Pavonel Data Manager" >/dev/null 2>&1 || fail "the data manager did not quit"

# A text frame in the first label: "Client " and the two fields.
click 537 8
click 600 29 # "Sélection base de données..."
sleep 1
xdotool type --delay 20 "$work/clients.sqlite"
xdotool key Return && sleep 1.5
shot 4-hint
click 737 403 # "Non"
sleep 1
shot 5-linked
click 32 267 # the text-block mode
drag 540 280 640 320
xdotool type --delay 30 "Client "
insert_merge_field 0
insert_merge_field 1
xdotool key F2 && sleep 0.5
click 32 180 # the arrow
click 1100 650
shot 6-fields

click 537 8
click 542 143 # "Fusion"
click 830 165 # "vers imprimante..."
wait_window "Fusion"
shot 7-merge-options
xdotool key Return
wait_window "Imprimer"
sleep 1
shot 8-print-dialog
# The printer list, its last entry: the PDF file output, whatever printers
# the machine has.
click 640 319
xdotool key End Return && sleep 0.5
shot 9-pdf-chosen
click 668 387 # "Fichier de sortie"
xdotool key ctrl+a && xdotool type --delay 20 "$pdf"
click 718 428 # "Imprimer"
for _ in $(seq 1 100); do [ -s "$pdf" ] && break; sleep 0.1; done
[ -s "$pdf" ] || fail "no PDF printed"
sleep 1
text=$(pdftotext -layout "$pdf" -)
# Each label's text, in the sheet's order.
labels=$(grep -o "Client [A-Za-z]* *[A-Za-z]*" <<<"$text" | tr -s ' ' | paste -sd '|')
[ "$labels" = "Client Martin Paris|Client Durand Lyon" ] || fail "not the two records' labels: $labels"
pdftoppm -r 40 -png -singlefile "$pdf" "$work/page"
[ -z "$shots" ] || cp "$work/page.png" "$shots/10-printed.png"
echo PASS
