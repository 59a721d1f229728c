#!/usr/bin/env bash
# A new user makes a page of a picture with a link and a text frame, then
# exports it as HTML, through the real program on an X server with the
# window system's mouse and keys. The program is installed into a private
# prefix: the machine-wide settings an install ships turn the HTML features
# on. The picture's context menu "Hyperlien" takes "www.exemple.fr"; "Fichier" >
# "Exporter la page en html", a file name, "Valider" in "Largeur de l'écran",
# "Oui" to open the file: the desktop's xdg-open (a recording stand-in) gets
# the page's path, the page links the picture to "http://www.exemple.fr" in a
# new window, its pictures are in "<name>_images". Headless Chromium shows the
# page; with SHOT_DIR its screenshot stands beside the view's.
#
#   user-exports-html-page.sh CMAKE BUILD_DIR [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
cmake=$1
build=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
install_build "$cmake" "$build"
grep -qx 'bHtml=1' "$work/prefix/share/pavonel/machine.ini" || fail "the install does not turn the HTML features on"
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH
convert -size 300x200 gradient:red-blue -density 150 -units PixelsPerInch "$work/photo.jpg"
html=$HOME/ma-page.html

start_new_document
xdotool key F8 && sleep 1.5                       # a picture
xdotool type --delay 20 "$work/photo.jpg"
xdotool key Return && sleep 1.5
xdotool mousemove 600 300 && sleep 0.3 && xdotool mousemove 620 320 && sleep 0.5
xdotool click 1 && sleep 1
click 32 227 && drag 560 620 800 680              # a text frame under it
xdotool type --delay 30 "Bonjour Pavonel"
click 32 180 && click 300 600                     # selection mode, nothing selected
click 660 345                                     # the picture selected
xdotool click 3 && sleep 0.8
shot 1-context-menu
click 716 640                                     # "Hyperlien"
wait_window "Hyperlien"
xdotool type --delay 20 "www.exemple.fr"
shot 2-hyperlink
xdotool key Return && sleep 0.8
click 45 8                                        # "Fichier"
shot 3-file-menu
click 124 345                                     # "Exporter la page en html"
sleep 1.5
shot 4-save-dialog
xdotool key ctrl+a
xdotool type --delay 20 "$html"
xdotool key Return
wait_window "Largeur de l"
shot 5-width
xdotool key Return                                # "Valider"
sleep 1.5
shot 6-open-question
xdotool key Return                                # "Oui"
for _ in $(seq 1 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
shot 7-view

[ -s "$html" ] || fail "no page written"
[ "$(cat "$work/opened" 2>/dev/null)" = "$html" ] || fail "xdg-open got: $(cat "$work/opened" 2>/dev/null)"
grep -q 'charset=utf-8' "$html" || fail "the page does not declare UTF-8"
grep -q 'href="http://www.exemple.fr" target="_blank"' "$html" || fail "the picture's link is not in the page"
grep -q 'Bonjour Pavonel' "$html" || fail "the text is not in the page"
pictures=$(ls "$HOME/ma-page_images" | wc -l)
[ "$pictures" -ge 1 ] || fail "no picture beside the page"
grep -o 'src="[^"]*"' "$html" | cut -d'"' -f2 | while read -r src; do
  [ -s "$HOME/$src" ] || fail "missing picture $src"
done

# The page in a browser: the picture's red and blue, and the text.
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=800,1100 \
  --screenshot="$work/browser.png" "file://$html" >"$work/chromium.log" 2>&1 || fail "chromium failed"
[ -s "$work/browser.png" ] || fail "no browser screenshot"
colours=$(convert "$work/browser.png" -colorspace HSL -channel G -separate -format "%[max]" info:)
[ "${colours%.*}" -gt 40000 ] || fail "the browser does not show the picture"
dark=$(convert "$work/browser.png" -colorspace Gray -format "%[min]" info:)
[ "${dark%.*}" -lt 20000 ] || fail "the browser shows no text"
if [ -n "$shots" ]; then
  cp "$work/browser.png" "$shots/8-browser.png"
  convert \( "$work/7-view.png" -crop 360x510+505+210 \) \( "$work/browser.png" -resize x510 \) \
    -bordercolor grey -border 4 +append "$shots/side-by-side.png"
fi
echo PASS
