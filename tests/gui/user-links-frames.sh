#!/usr/bin/env bash
# A new user pours text through two linked frames, through the real program
# on an X server with the window system's keys and mouse: two frames dragged
# out in text-block mode (Ctrl+F3), the first one's link handle clicked and
# then the second frame; text typed past the first frame's end flows on into
# the second, which is then edited and shows "2/2"; Shift+Ctrl+Tab takes the
# editing back to the first frame; a right click in selection mode shows the
# frame's menu. Saved, closed and opened again, the chain holds the text,
# split where the first frame ends.
#
#   user-links-frames.sh PAVONEL QVSDUMP [SHOT_DIR]
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/chain.qvs
# Pixels that differ between two screens over the frames and their badges.
frames_differ() {
  compare -metric AE -crop 340x260+380+270 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}
text="Une étiquette pour chaque pot de confiture de la cuisine, avec le fruit, la date et le nom de la maison qui la prépare. Ça fait Œuvre, À suivre."

start_new_document
xdotool mousemove 640 450 key ctrl+KP_Add ctrl+KP_Add
sleep 0.8
xdotool key ctrl+F3 && sleep 0.6
drag 400 300 700 340 # two lines high
drag 400 450 700 510
click 550 320        # the first frame edited
shot 1-first-edited
click 596 348        # its link handle, under its bottom edge
click 550 480        # the frame that follows
shot 2-linked
[ "$(frames_differ 1-first-edited 2-linked)" != 0 ] || fail "the link shows nothing"
click 450 320
xdotool type --delay 30 "$text"
sleep 0.8
shot 3-poured
# The second frame shows the overflow: dark pixels in its first line.
[ "$(darkest 3-poured 280x16+402+452)" -lt 20000 ] || fail "no text flowed into the second frame"
xdotool key ctrl+shift+Tab && sleep 0.8
shot 4-back-to-first
[ "$(frames_differ 3-poured 4-back-to-first)" != 0 ] || fail "Shift+Ctrl+Tab left the editing where it was"
click 32 180 # the arrow
xdotool mousemove 650 480 click 3 && sleep 0.8
shot 5-frame-menu
# The menu opens at the pointer, its first item "Couper" dark on white.
[ "$(darkest 5-frame-menu 60x16+668+482)" -lt 20000 ] || fail "no menu on the frame"
xdotool key Escape && sleep 0.3

save_as "$doc"
click 45 8 && click 70 117 && sleep 1 # Fichier, Fermer
xdotool key ctrl+o && sleep 1.5
shot 6-recent-files
xdotool mousemove 630 320 click --repeat 2 --delay 80 1 # its thumbnail among the recent files
sleep 2
shot 7-reopened
"$qvsdump" "$doc" 2>/dev/null | grep "text frame" | tee "$work/text.txt"
grep -q '^    text frame 0 of 2: "Une étiquette pour .* et le nom "$' "$work/text.txt" || fail "the first frame does not hold the start"
grep -q '^    text frame 1 of 2: "de la maison .* Ça fait Œuvre, À suivre.\\r"$' "$work/text.txt" || fail "the second frame does not hold the rest"
[ "$(darkest 7-reopened 120x10+560+392)" -lt 20000 ] || fail "the reopened document shows no text in its first frame"
echo "PASS"
