#!/usr/bin/env bash
# A new user opens "Fichier" > "&Préférences...", types 2 into "&Nombre de
# pages par document :" on "Général", chooses "Millimètres (mm)" on
# "Unités" and confirms: the rulers and the status bar read in millimetres at
# once, the left ruler as wide as its new labels need. Each of the seven tabs is shown on the way. After quitting and
# starting again, "Créer un nouveau document" makes two pages and the rulers
# still read in millimetres.
#
#   user-sets-preferences.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/two-pages.qvs
# Pixels that differ between two screens in the top ruler, in the unit's
# name at the rulers' corner and in the status bar's position pane.
ruler_differs() { compare -metric AE -crop 1160x22+100+138 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }
unit_differs() { compare -metric AE -crop 28x14+66+148 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }
# The left ruler's right edge (its ticks end there), along its height.
ruler_edge() {
  convert "$work/$1.png" -crop 150x560+60+180 -colorspace Gray -threshold 50% txt:- |
    awk -F'[,:]' '/#000000|black/ { if ($1 + 0 > m) m = $1 + 0 } END { print m + 0 }'
}
status_differs() { compare -metric AE -crop 160x20+980+780 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

start_new_document
xdotool mousemove 700 400 && sleep 0.5
shot 1-centimetres

click 45 8                            # "Fichier"
xdotool key p                         # "&Préférences..."
wait_window "Préférences"
shot 2-general
xdotool key alt+n && sleep 0.3        # "&Nombre de pages par document :"
xdotool key ctrl+a && xdotool type 2 && sleep 0.3
shot 3-two-pages-typed
tab=4
for name in page text alignment units; do
  xdotool key ctrl+Tab && sleep 0.6
  shot $tab-$name
  tab=$((tab + 1))
done
click 450 221                         # "Millimètres (mm)"
shot 8-millimetres-chosen
xdotool key ctrl+Tab && sleep 0.6
shot 9-colours
xdotool key ctrl+Tab && sleep 0.6
shot 10-folders
xdotool key Return                    # OK
sleep 1
xdotool mousemove 700 400 && sleep 0.5
shot 11-millimetres
[ "$(ruler_differs 1-centimetres 11-millimetres)" -gt 50 ] || fail "the ruler did not change its unit"
[ "$(unit_differs 1-centimetres 11-millimetres)" -gt 20 ] || fail "the rulers do not name the new unit"
[ "$(status_differs 1-centimetres 11-millimetres)" -gt 50 ] || fail "the status bar did not change its unit"

quit_program
ini=$(find "$work/config" -name '*.ini' | head -1)
grep -q '^Unit=0' "$ini" || fail "the unit was not kept: $(grep Unit "$ini")"
grep -q '^NbPages=2' "$ini" || fail "the page count was not kept: $(grep NbPages "$ini")"

start_new_document
xdotool mousemove 700 400 && sleep 0.5
shot 12-restarted
[ "$(unit_differs 11-millimetres 12-restarted)" = 0 ] || fail "the rulers are no longer in millimetres"
# The left ruler took the millimetres' labels' width at once, not at the restart.
[ "$(ruler_edge 11-millimetres)" = "$(ruler_edge 12-restarted)" ] ||
  fail "the left ruler ends at $(ruler_edge 11-millimetres) after the change but $(ruler_edge 12-restarted) after a restart"
save_as "$doc"
pages=$("$qvsdump" "$doc" 2>/dev/null | grep -c '^page ')
[ "$pages" = 2 ] || fail "the new document has $pages pages"
echo PASS
