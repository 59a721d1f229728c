#!/usr/bin/env bash
# A user makes a new document on a catalogue label sheet whose picture is
# not installed: the program is installed into a private prefix whose
# machine-wide settings say the paper pictures may be downloaded, its
# catalogue gives Avery-7160 a picture, and the paper service named in the
# user's settings is an HTTPS server on the loopback that sends it a byte
# every 200 ms. In the program started on a new document, "Nouveau..."
# (Ctrl+Shift+N), "Étiquettes", Avery-7160, OK: the wait
# box "Télécharger le fond d'écran en bonne résolution" shows while the
# window goes on repainting (a window laid over it and taken away leaves no
# trace), Escape presses its "Annuler", the box is gone within a second, and
# the document is on its paper without the picture, with no message.
#
#   user-cancels-paper-picture-download.sh CMAKE BUILD_DIR [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
cmake=$1
build=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
qvsdump=$build/tests/qvsdump
doc=$work/etiquettes.qvs
box="^Télécharger le fond d'écran en bonne résolution$"
install_build "$cmake" "$build"
share=$work/prefix/share/pavonel
chmod u+w "$share/machine.ini" "$share/catalogue.db"
printf '[Settings]\nPapersInstalled=2\n' >"$share/machine.ini"
sqlite3 "$share/catalogue.db" "UPDATE qvs_Picture SET NomPicture = 'SLOW' WHERE NomPicture = '_AVERY-7160'"

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj /CN=localhost -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" >/dev/null 2>&1 ||
  fail "no certificate for the loopback server"
mkdir "$work/served"
# The loopback service sends the picture named "SLOW" a byte every 200 ms
# and writes down every request.
start_loopback_server "$(dirname "$0")/../common/loopback-https.py" "$work/cert.pem" "$work/key.pem" "$work/served" 0 \
  "$work/requests"
write_user_settings "$(printf '[Papier]\nServeur=localhost:%s\nCertificats=%s' "$port" "$work/cert.pem")"

shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

start_new_document
xdotool key ctrl+shift+n && sleep 1.5 # "Nouveau..."
click 630 200 # "Étiquettes"
click 650 196              # "17 à 24 par feuille"
xdotool type --delay 60 "Avery-7160" && sleep 1
xdotool mousemove 783 574 click 1 # "OK"
for _ in $(seq 1 50); do shown "$box" && break; sleep 0.1; done
shown "$box" || fail "no wait box while the picture downloads"
[ -s "$work/requests" ] || fail "the paper service was not asked"
grep -q '^/share/sendpapier.asp?BD=1&Paper=PAPER/AVERY/.*/SLOW.PNG' "$work/requests" ||
  fail "not the sheet's picture asked: $(cat "$work/requests")"
sleep 0.5
shot 1-waiting

# A window of another program laid over the main window's left side, away
# from the box, then taken away: the part it covered must be drawn again.
xmessage -geometry 300x200+120+300 "Par-dessus" &
cover=$!
for _ in $(seq 1 50); do shown "^xmessage$" && break; sleep 0.1; done
sleep 0.5
shot 2-covered
[ "$(compare -metric AE -crop 300x200+120+300 "$work/1-waiting.png" "$work/2-covered.png" null: 2>&1 || true)" -gt 1000 ] ||
  fail "the covering window did not show"
kill "$cover"
wait "$cover" 2>/dev/null || true
sleep 0.8
shot 3-uncovered
left=$(compare -metric AE -crop 300x200+120+300 "$work/1-waiting.png" "$work/3-uncovered.png" null: 2>&1 || true)
[ "$left" -lt 50 ] || fail "the window was not repainted during the download ($left pixels left of the covering window)"
shown "$box" || fail "the wait box went before Annuler"

xdotool key Escape # "Annuler"
pressed=$(now_ms)
while shown "$box" && [ $(($(now_ms) - pressed)) -lt 3000 ]; do sleep 0.05; done
took=$(($(now_ms) - pressed))
[ "$took" -lt 1000 ] || fail "the wait box stayed $took ms after Annuler"
sleep 1.5
shot 4-cancelled
only_main() {
  local shown
  mapfile -t shown < <(xdotool search --onlyvisible --name . 2>/dev/null)
  [ "${#shown[@]}" = 1 ]
}
only_main || fail "a box or dialog is shown after Annuler"
# The page on its paper: the label grid drawn.
blue=$(convert "$work/4-cancelled.png" -crop 360x510+505+213 +repage -fuzz 30% -fill '#010203' -opaque 'rgb(0,0,160)' \
  -fuzz 0 -fill black +opaque '#010203' -fill white -opaque '#010203' -format "%[fx:round(mean*w*h)]" info:)
[ "$blue" -gt 500 ] || fail "the page shows no label grid ($blue pixels)"
[ -z "$(find "$share" -iname 'SLOW*' -print -quit)" ] || fail "a picture was left: $(find "$share" -iname 'SLOW*')"

save_as "$doc"
dump=$("$qvsdump" "$doc" 2>&1)
# The picture's name kept unmarked: the next opening may fetch it.
grep -q 'paper "Avery-7160" picture "slow.png"' <<<"$dump" || fail "not on Avery-7160 with its picture's name: $dump"
echo PASS
