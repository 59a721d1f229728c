#!/usr/bin/env bash
# A French user types the letters of the language into a text frame, through
# the real program on an X server with the window system's keys: "Été Noël
# Bœuf Çà À ïle, Œuvre Èze, hôte, dû" typed, saved; the file holds them as
# typed.
#
#   user-types-french-letters.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/lettres.qvs
words="Été Noël Bœuf Çà À ïle, Œuvre Èze, hôte, dû"
start_new_document
type_in_new_frame "$words"
xdotool key Escape && sleep 0.5
shot 1-typed
save_as "$doc"
"$qvsdump" "$doc" | grep -qF "text frame 0 of 1: \"$words\\r\"" ||
  fail "the frame does not hold the letters: $("$qvsdump" "$doc" | grep 'text frame')"
echo PASS
