#!/usr/bin/env bash
# A new user zooms, prints, previews, meets a message and closes documents,
# through the real program on an X server with the window system's keys and
# mouse: "56,5" typed in the zoom box gives 56.5 % (not 565 %); after the
# print dialog, the print preview and a message, Ctrl+N still opens a new
# document without a click on the page; with four documents maximised,
# "Fichier" > "Fermer" brings forward the one used before, maximised; with
# every document closed the status bar shows no position of a page. Started
# again on a saved document from the command line, F12 at once, before any
# click, opens "Enregistrer sous" and saves a copy; started without a
# document, the start-up wizard takes Return at once and F12 works on its
# new document.
#
#   user-keeps-the-keyboard.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
# A French desktop: the decimal separator is the comma.
export LC_ALL=fr_FR.UTF-8
zoom_to() {
  click 365 37 && xdotool key End shift+Home
  xdotool type --delay 40 "$1"
  xdotool key Return && sleep 1
  xdotool mousemove 1100 700 && sleep 0.3
}
# A text frame in the middle of the page: something to print.
frame_with() {
  click 32 227 && drag 560 420 800 480
  xdotool type --delay 30 "$1"
  click 31 180 && click 1100 700         # the selection tool, nothing selected
}
# "Fichier" > "&Fermer", its changes not kept ("&Non" when asked).
close_document() {
  click 45 8 && xdotool key f && sleep 1
  if xdotool search --onlyvisible --name "^Pavonel Brisko Direvizare 5$" >/dev/null 2>&1; then
    xdotool key alt+n && sleep 1
  fi
}
# The active document is maximised: the main window's title names it.
maximised() { xdotool search --onlyvisible --name "^Pavonel Brisko Direvizare - \[$1" >/dev/null 2>&1; }

start_new_document
maximised Pavonel1 || fail "the first document is not maximised"
frame_with "Noël"
zoom_to 50
shot 1-zoom-50
zoom_to "56,5"
shot 2-zoom-56,5
w50=$(page_width 1-zoom-50) w565=$(page_width 2-zoom-56,5)
# 56.5 / 50 = 1.13, the shadow's few pixels aside.
[ "$w50" -gt 200 ] && [ $((w565 * 100)) -ge $((w50 * 110)) ] && [ $((w565 * 100)) -le $((w50 * 116)) ] ||
  fail "\"56,5\" gave a page $w565 pixels wide against $w50 at 50 %"

click 129 37 && sleep 2                # the print preview
shot 3-preview
xdotool key Escape && sleep 1
xdotool key ctrl+n && sleep 1.5
maximised Pavonel2 || { shot 3-after-preview; fail "Ctrl+N did nothing after the print preview"; }

frame_with "Œuvre"
xdotool key ctrl+p && sleep 2
shot 4-print-dialog
[ "$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l)" -ge 2 ] || fail "Ctrl+P shows no print dialog"
xdotool key Escape && sleep 1
xdotool key ctrl+n && sleep 1.5
maximised Pavonel3 || { shot 4-after-print; fail "Ctrl+N did nothing after the print dialog"; }

printf 'pas un document\n' >"$HOME/note.qvs"
xdotool key ctrl+o && sleep 1.5
xdotool type --delay 20 "$HOME/note.qvs"
xdotool key Return
wait_window "^Pavonel Brisko Direvizare 5$"
shot 5-message
xdotool key Return && sleep 1
xdotool key ctrl+n && sleep 1.5
maximised Pavonel4 || { shot 5-after-message; fail "Ctrl+N did nothing after a message"; }

# Four documents open; the user goes to the second and back to the fourth
# through "Fenêtre", then closes them from the menu one after the other:
# the one used before comes forward each time, maximised.
click 613 8 && xdotool key 2 && sleep 1
maximised Pavonel2 || { shot 6-window-2; fail "\"Fenêtre\" > \"2\" did not bring the second document"; }
click 613 8 && xdotool key 4 && sleep 1
maximised Pavonel4 || { shot 6-window-4; fail "\"Fenêtre\" > \"4\" did not bring the fourth document"; }
for next in 2 3 1; do
  close_document
  maximised "Pavonel$next[^0-9]" || { shot "6-closed-to-$next"; fail "closing did not bring Pavonel$next forward, maximised"; }
done
xdotool mousemove 640 450 && sleep 0.5
close_document
xdotool mousemove 640 450 && sleep 0.5
shot 7-no-document
# The pane's grey edge stays; the black of a position's digits goes.
[ "$(darkest 7-no-document 150x16+995+781)" -gt 30000 ] || fail "the status bar keeps a position without a document"

# F12 right after a start, without a click: the save-as box shows, takes
# the typed name and writes the file.
save_copy_at_once() {
  xdotool key F12
  wait_window "Enregistrer"
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  for _ in $(seq 1 50); do [ -s "$1" ] && break; sleep 0.1; done
  [ -s "$1" ] || fail "F12 right after the start saved nothing as $1"
}
xdotool key ctrl+n && sleep 1.5
frame_with "Été"
save_as "$HOME/carte.qvs"
quit_program
open_document "$HOME/carte.qvs" "carte"
shot 8-started-on-a-document
save_copy_at_once "$HOME/carte-copie.qvs"
"$qvsdump" "$HOME/carte-copie.qvs" | grep -q "Été" || fail "the copy saved by F12 lacks the document's text"
quit_program

"$pavonel" >>"$work/run.log" 2>&1 &
app=$!
wait_window "^Pavonel Brisko Direvizare 5$"
xdotool key Return && sleep 3 # "Créer un nouveau document", the wizard's first choice
maximised Pavonel1 || { shot 9-wizard; fail "the wizard did not take Return at once"; }
save_copy_at_once "$HOME/nouveau.qvs"
echo PASS
