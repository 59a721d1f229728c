#!/usr/bin/env bash
# A new user's first label sheet, through the real program on an X server
# with the window system's own mouse and keys (xdotool): "Démarrer à partir
# d'un papier Pavonel" in the start-up wizard, the labels' button, the tab of
# 17 to 24 labels a sheet, "Avery-7160" typed in the product list, OK; the
# preview must show the sheet's red label grid, the page its label grid, and
# the saved document one A4 page on that paper. The wizard loads no image
# plug-in to show itself.
#
#   user-starts-on-a-label-sheet.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/etiquettes.qvs
# Pixels of a colour (within 30 %) in a part of a screenshot.
pixels() {
  convert "$work/$1.png" -crop "$2" +repage -fuzz 30% -fill '#010203' -opaque "$3" -fuzz 0 \
    -fill black +opaque '#010203' -fill white -opaque '#010203' -format "%[fx:round(mean*w*h)]" info:
}

"$pavonel" >>"$work/run.log" 2>&1 &
app=$!
wait_window "Pavonel"
# The wizard, painted, has loaded no image plug-in: they wait for the first
# picture read (a group box's frame had them all loaded and asked).
plugins=$(grep -o '[^/]*/imageformats/[^ ]*' "/proc/$app/maps" | sort -u | tr '\n' ' ' || true)
[ -z "$plugins" ] || fail "the start-up wizard loaded image plug-ins: $plugins"
click 630 320 # "Démarrer à partir d'un papier Pavonel"
sleep 1.5
shot 1-paper-kinds
[ "$(pixels 1-paper-kinds 600x300+330+150 'rgb(200,0,0)')" -gt 50 ] || fail "no paper kinds shown"

click 630 200 # "Étiquettes"
click 650 196 # "17 à 24 par feuille", on the bottom row of tabs
xdotool type --delay 60 "Avery-7160"
sleep 1
shot 2-avery-7160
red=$(pixels 2-avery-7160 190x265+732+135 'rgb(255,0,0)')
[ "$red" -gt 300 ] || fail "the preview shows no label grid ($red red pixels)"
[ "$(pixels 2-avery-7160 190x265+732+135 white)" -gt 20000 ] || fail "the preview shows no white paper"

click 783 574 # "OK"
sleep 2.5
shot 3-document
[ "$(pixels 3-document 360x510+505+213 'rgb(0,0,160)')" -gt 500 ] || fail "the page shows no label grid"

xdotool key ctrl+s
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 20 "$doc"
xdotool key Return
for _ in $(seq 1 50); do [ -s "$doc" ] && break; sleep 0.1; done
[ -s "$doc" ] || fail "nothing saved"
dump=$("$qvsdump" "$doc")
grep -q "pages 1," <<<"$dump" || fail "not one page: $dump"
# (the dump has no grid list: it reads the grid id back as -1)
grep -q 'page 1: ".*" 21000000 x 29700000, portrait' <<<"$dump" || fail "not an A4 portrait page: $dump"
grep -q 'paper "Avery-7160"' <<<"$dump" || fail "not on Avery-7160: $dump"
echo PASS
