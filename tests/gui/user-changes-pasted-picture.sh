#!/usr/bin/env bash
# A user places a red picture with F8, copies it, pastes the copy lower down
# with Ctrl+V and a click, and right away opens the "&Edition" menu with the
# keyboard: it ends with the picture's items, the last one "Changer l'image",
# which gives the pasted copy a green picture while the first stays red;
# then saved and quit.
# Through the real program on an X server with the window system's own mouse
# and keys (xdotool).
#
#   user-changes-pasted-picture.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
# The colour at a point of a screen: "red", "green", "white" or other.
hue() {
  read -r r g b <<<"$(rgb_at "$1" "$2" "$3")"
  if [ "$r" -gt 240 ] && [ "$g" -gt 240 ] && [ "$b" -gt 240 ]; then echo white
  elif [ "$r" -gt 200 ] && [ "$g" -lt 80 ] && [ "$b" -lt 80 ]; then echo red
  elif [ "$g" -gt 100 ] && [ "$r" -lt 80 ] && [ "$b" -lt 80 ]; then echo green
  else echo "other($rgb)"; fi
}

convert -size 300x150 xc:'rgb(230,20,20)' -density 150 -units PixelsPerInch "$HOME/rouge.png"
convert -size 300x150 xc:'rgb(20,150,40)' -density 150 -units PixelsPerInch "$HOME/verte.png"

start_new_document
xdotool key F8 && sleep 1.5
xdotool type --delay 20 "$HOME/rouge.png"
xdotool key Return && sleep 1.5
xdotool mousemove 580 330 && sleep 0.3 && xdotool mousemove 600 350 && sleep 0.5
xdotool click 1 && sleep 1
xdotool mousemove 1100 700 && sleep 0.3
shot 1-placed
[ "$(hue 1-placed 640 370)" = red ] || fail "no red picture placed: $(hue 1-placed 640 370)"

# Copied, nothing selected, then pasted and dropped lower down: the copy is
# the one selected.
xdotool key ctrl+c && sleep 0.3
click 1100 700
xdotool key ctrl+v && sleep 0.8
xdotool mousemove 580 530 && sleep 0.3 && xdotool mousemove 600 550 && sleep 0.5
xdotool click 1 && sleep 1
xdotool mousemove 1100 700 && sleep 0.3
shot 2-pasted
[ "$(hue 2-pasted 640 570)" = red ] || fail "no pasted copy: $(hue 2-pasted 640 570)"

xdotool key alt+e && sleep 0.8
shot 3-edition-menu
xdotool key Up && sleep 0.3 # the last item
shot 4-last-item
xdotool key Return
wait_window "^Changer l'image$"
xdotool type --delay 20 "$HOME/verte.png"
xdotool key Return
wait_window "^Importation d'image$" # the size question: its default answer
xdotool key Return && sleep 1
xdotool mousemove 1100 700 && sleep 0.5
shot 5-changed
[ "$(hue 5-changed 640 570)" = green ] || fail "the pasted copy did not change: $(hue 5-changed 640 570)"
[ "$(hue 5-changed 640 370)" = red ] || fail "the first picture changed too: $(hue 5-changed 640 370)"

save_as "$HOME/images.qvs"
click 45 8                 # "Fichier"
xdotool key q && sleep 1.4 # "&Quitter"
xdotool key Return         # the copy stays on the clipboard
for _ in $(seq 1 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$app" 2>/dev/null || fail "the program did not quit"
echo PASS
