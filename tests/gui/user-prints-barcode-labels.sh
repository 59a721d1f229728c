#!/usr/bin/env bash
# A new user fills a sheet of address labels with a Code 128, through the
# real program on an X server with the window system's own mouse and keys
# (xdotool): a new document on Avery-7160 sheets, "Insertion" > "Code
# barre...", a click in the first label, "1&28" chosen and PAV-2026-0042
# typed into the dialog as it opens, OK; then Ctrl+P, the repetition
# dialog's copies filling the sheet, and in the system's print dialog the
# PDF file chosen in the printer list and named, "Imprimer". A scanner reads
# the 21 labels of the PDF at 600 dpi.
#
#   user-prints-barcode-labels.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
pdf=$work/codes.pdf

start_on_avery_sheet
shot 1-sheet
xdotool key alt+i && sleep 0.7 # "&Insertion"
xdotool key c && sleep 0.7     # "&Code barre..."
xdotool mousemove 520 250 && sleep 0.3 && xdotool mousemove 530 255 && sleep 0.5
xdotool click 1
wait_window "^Code-barres$"
shot 2-dialog
# The keys start in the EAN-13 digits: "1&28", then Tab into its text.
xdotool key alt+2 && sleep 0.5
xdotool key Tab && sleep 0.3
xdotool type --delay 30 "PAV-2026-0042"
shot 3-typed
xdotool key Return && sleep 1
shot 4-placed
xdotool key ctrl+p
wait_window "^Impression$"
shot 5-repetition
xdotool key Return # the copies the dialog proposes fill the sheet
wait_window "^Imprimer$"
sleep 1
# The PDF file from the printer list, whatever printers the system has: it
# is the list's last entry.
click 640 319 # "Nom :"
sleep 0.5
xdotool key End Return
sleep 0.5
click 668 387 # "Fichier de sortie :"
xdotool key ctrl+a
xdotool type --delay 20 "$pdf"
shot 6-print-dialog
click 718 428 # "Imprimer"
one_a4_pdf "$pdf"
[ -z "$shots" ] || pdftoppm -r 60 -png -singlefile "$pdf" "$shots/7-printed"
# Each label at 600 dpi on its own, as a scanner held over it sees it (it
# reports a code seen twice in one picture once): Avery-7160 has 63.5 x
# 38.1 mm labels, 66 mm apart across, from 7.2 mm left and 15.1 mm down.
labels=()
for row in 0 1 2 3 4 5 6; do
  for column in 0 1 2; do
    pdftoppm -r 600 -gray -singlefile -x $(((72 + column * 660) * 600 / 254)) -y $(((151 + row * 381) * 600 / 254)) \
      -W $((635 * 600 / 254)) -H $((381 * 600 / 254)) "$pdf" "$work/label-$row-$column"
    labels+=("$work/label-$row-$column.pgm")
  done
done
read=$(zbarimg -q --raw -Sdisable -Scode128.enable "${labels[@]}" 2>/dev/null || true)
count=$(grep -cx "PAV-2026-0042" <<<"$read" || true)
[ "$count" = 21 ] || fail "the scanner reads $count of the 21 labels: $read"
echo PASS
