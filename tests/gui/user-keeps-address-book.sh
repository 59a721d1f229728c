#!/usr/bin/env bash
# A new user keeps an address book, through the real program on an X server
# with the window system's mouse and keys. The program is installed into a
# private prefix whose machine-wide settings turn the e-mail features on, as
# a site's installation would. "Fichier" > "&Gestion du carnet d'adresses"
# on a fresh profile: two contacts typed in, a CSV file imported with the
# name composed of "{Prenom}" and "{Nom}", a "contient" filter on the name,
# then the filtered book exported as CSV into the data folder, which the
# save dialog opens on.
#
#   user-keeps-address-book.sh CMAKE BUILD_DIR [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
cmake=$1
build=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
install_build "$cmake" "$build"
printf '[Settings]\nbHtml=1\n' >"$work/prefix/share/pavonel/machine.ini"
printf 'Prenom,Nom,Courriel\r\nAnne,Bernard,anne@b.fr\r\nLuc,Petit,luc@p.fr\r\n' >"$work/amis.csv"

start_new_document
click 45 8
shot 1-file-menu
click 137 389 # "Gestion du carnet d'adresses"
wait_window "Gestion du carnet"
shot 2-empty-book

# Two contacts through "Ajouter une adresse": the name, Tab, the e-mail, OK.
for who in Martin Durand; do
  click 340 516 && sleep 0.6
  xdotool type --delay 20 "$who"
  xdotool key Tab
  xdotool type --delay 20 "${who,,}@exemple.fr"
  click 667 361
done
shot 3-two-contacts

# "Importer un carnet": the file, the comma separator, then the mapping:
# Prenom and Nom into the name, Courriel into the e-mail.
click 860 429 && sleep 1
xdotool type --delay 20 "$work/amis.csv"
xdotool key Return && sleep 1.5
xdotool key Return && sleep 1.5 # "Virgule"
click 290 254 && click 589 229   # Prenom > Nom
click 281 240 && click 589 229   # Nom > Nom
click 290 226 && click 589 257   # Courriel > Adresse e-mail
shot 4-mapping
click 860 439 && sleep 1
shot 5-imported

# "Filtrer": Name "contient" "an" keeps Anne Bernard and Durand.
click 316 202 && sleep 1.5
click 472 171 && xdotool key Down Return && sleep 0.3
click 610 171 && sleep 0.3 && xdotool type "con" && xdotool key Return && sleep 0.3
click 748 171 && xdotool type "an"
shot 6-filter
click 710 468 && sleep 1
shot 7-filtered

# "Exporter le carnet": a name only, the CSV kind, the comma, the message.
click 860 401 && sleep 1.5
shot 8-save-dialog
xdotool type --delay 20 "carnet"
xdotool key Tab Down Return && sleep 1
xdotool key Return && sleep 1 # "Virgule"
shot 9-exported
xdotool key Return && sleep 0.5
csv=$HOME/Documents/carnet.csv
[ -s "$csv" ] || fail "no carnet.csv in the data folder"
cat "$csv"
expected=$(printf 'Id,Name,e-Mail,\n2,Durand,durand@exemple.fr,\n3,Anne Bernard,anne@b.fr,\n')
[ "$(cat "$csv")" = "$expected" ] || fail "the export is not the filtered book"
book=$(find "$work" -name 'Address Book.sqlite' | head -1)
case "$book" in "$XDG_DATA_HOME"/*) ;; *) fail "the book is not in the private data folder: $book" ;; esac
echo "PASS"
