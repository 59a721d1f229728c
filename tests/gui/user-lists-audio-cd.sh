#!/usr/bin/env bash
# A new user lists an audio CD: "Insertion" > "Liste audio" > "FreeDB...", OK
# on the prompt for the CD, every box left ticked in "Insérer une liste à
# partir d'un CD audio", OK and a click on the page. A text frame lists the
# album, the artist and the tracks with their durations; saved, the program
# quit and the document reopened, it is unchanged. The CD is a disc image
# named in the settings, the CDDB server one on the loopback interface.
#
#   user-lists-audio-cd.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/cd.qvs

# The disc: three audio tracks of 4, 3.5 and 2.5 seconds.
head -c $((750 * 2352)) /dev/zero >"$work/disc.bin"
cat >"$work/disc.cue" <<'CUE'
FILE "disc.bin" BINARY
  TRACK 01 AUDIO
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    INDEX 01 00:04:00
  TRACK 03 AUDIO
    INDEX 01 00:07:30
CUE

# The server answers the sites, the query and the read of that disc.
cat >"$work/cddb.py" <<'PY'
import http.server, sys, urllib.parse
class Cddb(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        cmd = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query)["cmd"][0].split(" ")
        port = self.server.server_address[1]
        if cmd[0] == "sites":
            body = "210 OK\r\n127.0.0.1 http %d /~cddb/cddb.cgi N048.51 E002.21 Loopback\r\n.\r\n" % port
        elif cmd[1] == "query":
            body = "200 rock %s Les Essais / Trois Pistes\r\n" % cmd[2]
        else:
            body = ("210 rock %s\r\n# xmcd\r\n# Track frame offsets:\r\n#\t150\r\n#\t450\r\n#\t705\r\n"
                    "# Disc length: 12 seconds\r\n# Submitted via: hand 1.0\r\nDISCID=%s\r\n"
                    "DTITLE=Les Essais / Trois Pistes\r\nTTITLE0=Aube\r\nTTITLE1=Midi\r\nTTITLE2=Soir\r\n"
                    "EXTT0=live\r\nEXTT1=\r\nEXTT2=\r\n.\r\n") % (cmd[3], cmd[3])
        self.send_response(200)
        self.end_headers()
        self.wfile.write(body.encode("latin-1"))
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Cddb)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
start_loopback_server "$work/cddb.py"
write_user_settings "$(printf '[Defaults]\nCDDBServer=http://127.0.0.1:%s/~cddb/cddb.cgi\nCDDevice=%s' "$port" "$work/disc.cue")"

start_new_document
click 330 8 # "Insertion"
xdotool key l && sleep 0.4 # "Liste audio"
xdotool key f              # "FreeDB..."
sleep 1.5
shot 1-prompt
xdotool key Return # OK: the CD is in
wait_window "Insérer une liste"
shot 2-choices
xdotool key Return # every box ticked
sleep 0.5
click 560 300
sleep 0.8
xdotool mousemove 1200 700 && sleep 0.3
shot 3-track-list
save_as "$doc"
quit_program

# Durations count whole seconds between the track starts (the last ends at
# the lead-out, 0:12).
expected=$'"Trois Pistes\\rLes Essais\\r\\r1. \tAube\tlive\t0:04\\r2. \tMidi\t\t0:03\\r3. \tSoir\t\t0:03\\r\\r"'
"$qvsdump" "$doc" >"$work/dump1.txt"
grep -qF "$expected" "$work/dump1.txt" || { cat "$work/dump1.txt" >&2; fail "no track list on the page"; }

open_document "$doc" "cd"
shot 4-reopened
quit_program
"$qvsdump" "$doc" >"$work/dump2.txt"
cmp -s "$work/dump1.txt" "$work/dump2.txt" || fail "the reopened document changed"
echo PASS
