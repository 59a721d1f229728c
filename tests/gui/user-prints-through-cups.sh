#!/usr/bin/env bash
# A user prints a sheet of address labels to the desktop's printer, as every
# user prints: a print server (CUPS, the test's own, tests/gui/print-server.sh)
# whose default destination is a PDF queue. A new document on Avery-7160
# sheets, a rectangle drawn in the first label, Ctrl+P, the repetition
# dialog's proposed 21 copies, and the system's print dialog, which proposes
# the queue, answered with "Imprimer": the queue writes one A4 sheet with the
# rectangle on each of the 21 labels, in their places. A second Ctrl+P with
# 3 copies typed in the print dialog's "Copies" gives three such sheets.
#
#   user-prints-through-cups.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/print-server.sh"
start_print_server

start_on_avery_sheet
click 32 320                         # the drawing mode
click 152 79 && drag 530 250 610 295 # a rectangle in the first label
shot 1-design

# Each sheet of a job, at 40 dpi: the rectangle on every label (centres
# 66 mm apart across, 38.1 mm down) and nothing between the labels.
grey() { convert "$work/page.png" -format "%[fx:round(255*p{$1,$2}.intensity)]" info:; }
check_sheet() {
  local column row x y
  for row in 0 1 2 3 4 5 6; do
    for column in 0 1 2; do
      x=$((60 + column * 104)) y=$((54 + row * 60))
      [ "$(grey $x $y)" -lt 60 ] || fail "$1: label $((row * 3 + column + 1)) not printed"
      [ "$(grey $((x + 52)) $y)" -gt 200 ] || fail "$1: ink between the labels right of label $((row * 3 + column + 1))"
      [ "$(grey $x $((y + 28)))" -gt 200 ] || fail "$1: ink between the labels below label $((row * 3 + column + 1))"
    done
  done
}

xdotool key ctrl+p
wait_window "^Impression$"
xdotool key Return # 21 copies proposed: the sheet filled
sleep 2
shot 2-print-dialog
# The dialog proposes the print server's default destination by its name.
[ "$(darkest 2-print-dialog 120x14+540+313)" -lt 20000 ] || fail "the print dialog shows no printer name"
click 718 428 # "Imprimer"
job=$(wait_print_job 1)
info=$(pdfinfo "$job")
grep -q "^Pages: *1$" <<<"$info" || fail "the first job is not one sheet: $info"
grep -q "Page size:.*(A4)" <<<"$info" || fail "the first job is not A4: $info"
pdftoppm -r 40 -png -singlefile "$job" "$work/page"
[ -z "$shots" ] || cp "$work/page.png" "$shots/3-first-job.png"
check_sheet "the first job"

# Three copies, typed in the print dialog's "Copies" under "Options >>".
xdotool key ctrl+p
wait_window "^Impression$"
xdotool key Return
sleep 2
click 463 428 # "Options >>"
sleep 0.5
xdotool mousemove 725 492 click --repeat 3 --delay 80 1 # "Copies :"
xdotool type "3"
shot 4-three-copies
click 718 615 # "Imprimer"
job=$(wait_print_job 2)
info=$(pdfinfo "$job")
grep -q "^Pages: *3$" <<<"$info" || fail "three copies did not give three sheets: $info"
for sheet in 1 2 3; do
  pdftoppm -r 40 -png -singlefile -f $sheet -l $sheet "$job" "$work/page"
  check_sheet "sheet $sheet of the second job"
done
[ -z "$(ls "$print_jobs" | grep -v '^job-[12]\.pdf$')" ] || fail "more jobs than printed: $(ls "$print_jobs")"
echo PASS
