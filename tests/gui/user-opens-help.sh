#!/usr/bin/env bash
# A new user asks for help where they are, through the installed program on
# an X server with the window system's keys and mouse: F1 in the main
# window, F1 on the "Unités" and "Répertoires" tabs of "Préférences", the
# help button of the "Transparence" dialog, and "Oui" to the hint that
# follows the link to a list of addresses. Each opens the
# installed French page at its section in the desktop's browser: xdg-open (a
# recording stand-in) gets the page, which exists, and no "Le démarrage de
# l'aide a échoué." shows. Headless Chromium shows the transparency page;
# with SHOT_DIR its screenshot stands beside the view's.
#
#   user-opens-help.sh CMAKE BUILD_DIR [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
cmake=$1
build=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
install_build "$cmake" "$build"
help=$work/prefix/share/pavonel/aide
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH
touch "$work/opened"

# Waits for the browser's next page; it must be the installed PAGE#SECTION
# (for WHAT), and no more than WINDOWS windows show.
opened=0
expect_page() {
  for _ in $(seq 1 50); do [ "$(wc -l <"$work/opened")" -gt "$opened" ] && break; sleep 0.1; done
  opened=$((opened + 1))
  local url
  url=$(sed -n "${opened}p" "$work/opened")
  [ -n "$url" ] || fail "$2 opened no page"
  [ "$url" = "file://$help/$1" ] || fail "$2 opened \"$url\", not the installed $1"
  [ -f "$help/${1%%#*}" ] || fail "$2 opened a page that is not installed: $url"
  # A message box would be a second window.
  sleep 0.5
  [ "$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l)" -le "$3" ] || { shot "message-$opened"; fail "$2 showed a message"; }
}

start_new_document
xdotool mousemove 640 450 && sleep 0.3
xdotool key F1
expect_page index.html#fenetre "F1 in the main window" 1
shot 1-main-window

# "Fichier" > "&Préférences...", the "Unités" tab (the fifth), F1; then
# "Répertoires" (the seventh), F1.
click 45 8
xdotool key p
wait_window "^Préférences$"
for _ in 1 2 3 4; do xdotool key ctrl+Tab && sleep 0.4; done
shot 1-preferences-units
xdotool key F1
expect_page preferences.html#unites "F1 on the \"Unités\" tab of Préférences" 2
for _ in 1 2; do xdotool key ctrl+Tab && sleep 0.4; done
xdotool key F1
expect_page preferences.html#dossiers "F1 on the \"Répertoires\" tab of Préférences" 2
xdotool key Escape && sleep 0.5

# A photo, right-clicked: "&Transparence...", then the help button.
convert -size 300x200 xc:'rgb(60,140,250)' \( -size 300x100 xc:'rgb(40,160,40)' \) -gravity south -composite \
  -density 150 -units PixelsPerInch "$HOME/landscape.png"
xdotool key F8 && sleep 1.5
xdotool type --delay 20 "$HOME/landscape.png"
xdotool key Return && sleep 1.5
xdotool mousemove 600 400 && sleep 0.3 && xdotool mousemove 620 420 && sleep 0.5
xdotool click 1 && sleep 1
xdotool mousemove 660 450 click 3 && sleep 1
click 734 322 # "&Transparence..."
wait_window "^Transparence$"
shot 2-transparency
click 1139 565 # "?"
expect_page images.html#transparence "The transparency dialog's help button" 2
xdotool key Escape && sleep 0.5

# A list of addresses linked: "Publipostage" > "Sélection base de données...",
# the comma separator, and "Oui" to the hint's question about help.
printf 'Nom,Ville\r\nMüller,Orléans\r\nŒuvre,Noël\r\n' >"$work/list.csv"
click 537 8
click 600 29 && sleep 1
xdotool type --delay 20 "$work/list.csv"
xdotool key Return && sleep 1.5
xdotool key Return && sleep 1 # "Virgule"
shot 3-hint
click 651 403 # "Oui"
expect_page publipostage.html "The merge hint's \"Oui\"" 1

# The page as the browser shows it.
if command -v chromium >/dev/null; then
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1000,900 \
    --screenshot="$work/4-page.png" "file://$help/images.html#transparence" >>"$work/chromium.log" 2>&1 ||
    fail "the browser does not show the page"
  [ -z "$shots" ] || cp "$work/4-page.png" "$shots/4-page.png"
fi
echo PASS
