#!/usr/bin/env bash
# A new user chooses "Insertion" > "&Arborescence...", types a folder holding
# a sub-folder and two files as the root of "Liste de répertoires et de
# fichier", "&Sélectionner tout", OK and a click on the page: a tree diagram
# of the folder with a label per entry on its icon's row. Saved, the program
# quit and the document reopened, it is unchanged.
#
#   user-inserts-tree.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/arbre.qvs
make_sample_folder

start_new_document
xdotool key alt+i && sleep 0.7 # "&Insertion"
xdotool key a                  # "&Arborescence..."
place_folder_list "$work/dossier" 2-tree

save_as "$doc"
dump=$("$qvsdump" "$doc")
echo "$dump" >"$work/dump.txt"
[ -z "$shots" ] || cp "$work/dump.txt" "$shots/dump.txt"
grep -q "CArborescenceCpx" <<<"$dump" || fail "no tree diagram: $dump"
# A 40-pixel row under the root for each of its three entries.
grep -q "tree of 4 entries, picture 120 pixels high" <<<"$dump" || fail "not the folder and its three entries"
# Folders first, then the files; one level in, each label within its icon's
# row of 677333 units (its offset is the row's top less its own top).
row=0
for name in photos budget.ods lettre.txt; do
  line=$(grep "entry \"$name\"" <<<"$dump") || fail "no label $name"
  [[ $line =~ at\ \(677333,\ (-?[0-9]+)\) ]] || fail "$name is not one level in: $line"
  top=$(grep -A1 "entry \"$name\"" <<<"$dump" | tail -1)
  grep -q "graphic text \"$name\"" <<<"$top" || fail "the label of $name reads otherwise: $top"
  y=${BASH_REMATCH[1]}
  [ "$y" -ge $((row * 677333)) ] && [ "$y" -lt $((row * 677333 + 677333)) ] || fail "$name is not on row $row: $y"
  row=$((row + 1))
done
quit_program

open_document "$doc" "arbre"
click 1150 700
shot 3-reopened
[ "$(differ 2-tree 3-reopened)" -lt 200 ] || fail "the reopened document does not look the same"
diff <("$qvsdump" "$doc" | grep "tree\|entry\|graphic") <(grep "tree\|entry\|graphic" "$work/dump.txt") >/dev/null ||
  fail "the reopened diagram differs"
quit_program
echo PASS
