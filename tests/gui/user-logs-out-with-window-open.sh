#!/usr/bin/env bash
# A session ends (SIGTERM, as at a logout) while the program waits in a
# window of its own, once for each kind: a dialog ("Page" > "Quadriller la
# page..."), a message box (the save question of "Fichier" > "Fermer" on a
# modified document) and the system's print dialog (Ctrl+P). Each time a rectangle has just been drawn on a new
# document: the program must end at once with exit status 0, and the
# rectangle must be in the recovery file it leaves for the next start.
# Then once while it holds the clipboard, and once during the start-up, over the message box a document shows while
# it opens.
#
#   user-logs-out-with-window-open.sh PAVONEL QVSDUMP [SHOT_DIR]
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"

open_grid_dialog() {
  click 274 8 # "Page"
  click 342 51 # "Quadriller la page..."
}
open_save_question() {
  click 45 8 # "Fichier"
  xdotool key f && sleep 0.8 # "&Fermer"
}
open_print_dialog() {
  xdotool key ctrl+p
}
windows() { xdotool search --onlyvisible --name . 2>/dev/null | wc -l; }
new_document_with_a_rectangle() {
  start_new_document
  click 32 320                         # the drawing mode
  click 152 79 && drag 560 280 680 360 # a rectangle
  click 32 180                         # the arrow, the rectangle selected
}
# SIGTERM: the program ends at once with status 0, the rectangle in the one
# recovery file it leaves.
ends_keeping_the_rectangle() {
  kill -TERM "$app"
  for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$app" 2>/dev/null || fail "$1: SIGTERM did not end the program"
  status=0
  wait "$app" || status=$?
  app=
  [ "$status" = 0 ] || fail "$1: the program ended with status $status"
  mapfile -t kept < <(find "$work" -name 'qvs*.tmp' -not -path "$work/kept/*")
  [ "${#kept[@]}" = 1 ] || fail "$1: ${#kept[@]} recovery files instead of 1"
  "$qvsdump" "${kept[0]}" | grep -q "1 objects$" || fail "$1: the rectangle is not in the recovery file"
  # Out of the way: the next start would offer it back instead of its wizard.
  mkdir -p "$work/kept/$1" && mv "${kept[0]}" "$work/kept/$1/"
}

for kind in grid_dialog save_question print_dialog; do
  new_document_with_a_rectangle
  shot "$kind-0-drawn"
  before=$(windows)
  "open_$kind"
  for _ in $(seq 1 100); do [ "$(windows)" -gt "$before" ] && break; sleep 0.1; done
  [ "$(windows)" -gt "$before" ] || fail "$kind: no window opened"
  sleep 0.5
  shot "$kind-1-open"
  ends_keeping_the_rectangle "$kind"
done

# The program holds the clipboard (the rectangle copied): ending the session
# does not stop on the question whether the data stay in it.
new_document_with_a_rectangle
xdotool key ctrl+c
sleep 0.5
shot clipboard-1-copied
ends_keeping_the_rectangle clipboard

# The start-up's own message box: a document whose database is missing says
# so while it opens, before the main window shows and before the main loop
# runs. The program must end at once, normally, and quietly.
cp "$(dirname "$0")/../data/document/objects.qvs" "$work/objects.qvs"
"$pavonel" "$work/objects.qvs" >>"$work/run.log" 2>&1 &
app=$!
wait_window "Pavonel"
sleep 1
shot startup_box-1-open
only_a_message_box startup_box
kill -TERM "$app"
for _ in $(seq 1 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$app" 2>/dev/null || fail "startup_box: SIGTERM did not end the program"
status=0
wait "$app" || status=$?
app=
[ "$status" = 0 ] || fail "startup_box: the program ended with status $status"
! grep -E "deleted directly|malloc|runtime error|AddressSanitizer" "$work/run.log" >&2 ||
  fail "startup_box: the program's exit was not clean"
echo "PASS"
