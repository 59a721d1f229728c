#!/usr/bin/env bash
# A new user chooses "Insertion" > "Liste de &fichiers...", types a folder
# holding a sub-folder and two files as the root of "Liste de répertoires et
# de fichier", "&Sélectionner tout", OK and a click on the page: a text frame
# listing the folder, a tab a level. Saved, the program quit and the
# document reopened, it is unchanged.
#
#   user-inserts-file-list.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/liste.qvs
make_sample_folder

start_new_document
xdotool key alt+i && sleep 0.7 # "&Insertion"
# "&Fichier QVS..." comes first with the same letter.
xdotool key f && sleep 0.3 && xdotool key f && sleep 0.3 && xdotool key Return
place_folder_list "$work/dossier" 2-list

save_as "$doc"
dump=$("$qvsdump" "$doc")
echo "$dump" >"$work/dump.txt"
[ -z "$shots" ] || cp "$work/dump.txt" "$shots/dump.txt"
grep -q "CArborescenceTxt" <<<"$dump" || fail "no file list: $dump"
# From the first level: the root, then its folder (not opened, so its file
# was not listed) and its files, a tab in.
tab=$'\t'
grep -qF "text frame 0 of 1: \"$work/dossier\\r${tab}photos\\r${tab}budget.ods\\r${tab}lettre.txt\\r\"" <<<"$dump" ||
  fail "the list reads otherwise: $(grep "text frame" <<<"$dump")"
quit_program

open_document "$doc" "liste"
click 1150 700
shot 3-reopened
[ "$(differ 2-list 3-reopened)" -lt 200 ] || fail "the reopened document does not look the same"
diff <("$qvsdump" "$doc" | grep "text frame\|CArborescenceTxt") <(grep "text frame\|CArborescenceTxt" "$work/dump.txt") >/dev/null ||
  fail "the reopened list differs"
quit_program
echo PASS
