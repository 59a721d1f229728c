#!/usr/bin/env bash
# A new user links two documents to two address lists kept in one folder,
# away from the documents' folder: "Publipostage" > "Sélection base de
# données..." on the first, the file's whole path typed; on a second
# document (Ctrl+N) the same command's dialog starts in that folder, where
# the second list's name alone is typed. The second document, saved, is
# linked to that list.
#
#   user-links-sources-from-one-folder.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
sources=$HOME/listes/2026
mkdir -p "$sources"
printf 'Nom,Ville\r\nDupont,Paris\r\n' >"$sources/clients.csv"
printf 'Nom,Ville\r\nMartin,Lyon\r\n' >"$sources/fournisseurs.csv"
doc=$HOME/fournisseurs.qvs

# "Publipostage" > "Sélection base de données...", a name typed in its file
# dialog, the comma separator, the hint answered "Non".
link_source() {
  click 537 8
  click 600 29 && sleep 1
  shot "$2"
  xdotool type --delay 20 "$1"
  xdotool key Return && sleep 1.5
  xdotool key Return && sleep 1 # "Virgule"
  click 737 403 && sleep 1      # "Non"
}

start_new_document
link_source "$sources/clients.csv" 1-first-dialog
xdotool key ctrl+n && sleep 1.5 # a second document
link_source fournisseurs.csv 2-second-dialog
[ "$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l)" = 1 ] ||
  fail "\"fournisseurs.csv\" alone was not found: the dialog did not start in the first list's folder"
save_as "$doc"
"$qvsdump" "$doc" | grep -q "merge: \"$sources/\" table \"fournisseurs#csv\"" ||
  fail "the second document is not linked to fournisseurs.csv: $("$qvsdump" "$doc" | grep merge)"
echo PASS
