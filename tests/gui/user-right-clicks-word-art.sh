#!/usr/bin/env bash
# A user opens a document holding word art, through the real program on an X
# server: the word art shows as stored; a right click on it brings up the
# word-art menu ("Autre tag...", "Enlever le tag"), whose "Supprimer" takes
# the word art off the page; once saved (Ctrl+S) the document holds none.
#
#   user-right-clicks-word-art.sh PAVONEL QVSDUMP DOCUMENT [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
source_doc=$3
shots=${4:-}

source "$(dirname "$0")/session.sh"
doc=$work/tag.qvs
cp "$source_doc" "$doc"
dump() { "$qvsdump" "$doc" 2>/dev/null; }
dump | grep -q CTag04 || fail "the document holds no word art"

open_document "$doc" "tag"
xdotool mousemove 1200 700 && sleep 0.5
shot 1-opened
[ "$(darkest 1-opened 40x16+541+235)" -lt 50000 ] || fail "the word art is not drawn"

xdotool mousemove 556 242 click 3 && sleep 1
shot 2-menu
# The menu's last group ("Exporter l'image..." down to the poster) and the
# word-art items are drawn.
[ "$(darkest 2-menu 80x14+584+519)" -lt 20000 ] || fail "no \"Autre tag...\" item"
[ "$(darkest 2-menu 80x14+584+541)" -lt 20000 ] || fail "no \"Enlever le tag\" item"
[ "$(darkest 2-menu 120x14+584+609)" -lt 20000 ] || fail "no \"Imprimer en poster...\" item"
[ "$(darkest 2-menu 120x14+584+633)" -gt 60000 ] || fail "an item after the poster (\"Hyperlien\" without HTML)"

click 615 320   # "Supprimer"
xdotool mousemove 1200 700 && sleep 0.5
shot 3-deleted
[ "$(darkest 3-deleted 40x16+541+235)" -gt 60000 ] || fail "the word art is still drawn"

xdotool key ctrl+s && sleep 1.5
dump | grep -q CTag04 && fail "the saved document still holds the word art"
dump | grep -q "1 objects" && fail "the saved page still holds an object"
quit_program
echo "PASS"
