#!/usr/bin/env bash
# A new user picks the paper of a new document in "Nouveau document" from
# the keyboard, three times from the start-up wizard's "Démarrer à partir
# d'un papier Pavonel":
# - "7160" typed in "Référence", then Enter: "Ok" is enabled, so Enter makes
#   the document on that label sheet (not the first kind's product list);
# - on the labels' products, Shift+Tab to the sub-type tabs, Right twice
#   ("17 à 24 par feuille", the keyboard staying on the tabs), Tab to the
#   list, Ctrl+Tab and Ctrl+Shift+Tab (on and back), Enter: the document is
#   on that tab's first product;
# - Escape on a product list is the chooser's "Annuler": no page left empty
#   behind it, no document made.
#
#   user-chooses-paper-by-keyboard.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"

# The start-up wizard's "Démarrer à partir d'un papier Pavonel".
open_chooser() {
  "$pavonel" >>"$work/run.log" 2>&1 &
  app=$!
  wait_window "Pavonel"
  click 630 320
  wait_window "Nouveau document"
}
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# The paper of the document the chooser made, saved as $1.
paper_of() {
  for _ in $(seq 1 50); do shown "Nouveau document" || break; sleep 0.1; done
  ! shown "Nouveau document" || fail "$2: the chooser is still open"
  sleep 1.5
  save_as "$1"
  "$qvsdump" "$1" | sed -n 's/.*paper "\([^"]*\)".*/\1/p' | head -1
}

open_chooser
click 440 494 # "Référence"
xdotool type --delay 60 "7160" && sleep 1
shot 1-reference-typed
xdotool key Return
paper=$(paper_of "$HOME/reference.qvs" "Enter after \"7160\"")
[ "$paper" = "Avery-7160" ] || fail "Enter after \"7160\" made a document on \"$paper\", not on Avery-7160"
quit_program

open_chooser
click 630 200 && sleep 1 # "Étiquettes": the list has the keyboard
xdotool key shift+Tab && sleep 0.4
xdotool key Right && sleep 0.6
xdotool key Right && sleep 0.6
shot 2-third-tab
xdotool key Tab && sleep 0.6
shot 3-in-the-list
xdotool key ctrl+Tab && sleep 0.6
shot 4-fourth-tab
xdotool key ctrl+shift+Tab && sleep 0.6
shot 5-back-to-third
echo "Ctrl+Tab changed $(differ 3-in-the-list 4-fourth-tab) pixels, Ctrl+Shift+Tab left $(differ 3-in-the-list 5-back-to-third)"
[ "$(differ 3-in-the-list 4-fourth-tab)" -gt 1000 ] || fail "Ctrl+Tab in the list did not turn the tab"
[ "$(differ 3-in-the-list 5-back-to-third)" -lt 50 ] || fail "Ctrl+Shift+Tab did not turn the tab back"
xdotool key Return
paper=$(paper_of "$HOME/onglets.qvs" "the tabs by keyboard")
[ "$paper" = "Apli-01293" ] || fail "the keyboard's tab gave a document on \"$paper\", not on Apli-01293, the first of \"17 à 24 par feuille\""
quit_program

open_chooser
click 630 200 && sleep 1
click 400 300 && sleep 0.5 # a product of the list
xdotool key Escape && sleep 1
shot 6-escape
! shown "Nouveau document" || fail "Escape on the product list left the chooser open"
shown "Pavonel" || fail "Escape on the product list did not lead back to the start-up wizard"
echo PASS
