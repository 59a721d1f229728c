#!/usr/bin/env bash
# A user with a document open double-clicks one damaged document after
# another in the file browser (a second start hands each to the running
# program): cut short at various lengths, a byte flipped or a block zeroed
# where the structure lies, random bytes, under the document and template
# extensions. Each
# must give a message (answered with Enter), the program must stay up, and
# the open document must stay as it was: it quits without a question and
# its file reads as before.
#
#   user-opens-damaged-documents.sh PAVONEL QVSDUMP [SHOT_DIR]
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/bon.qvs
windows() { xdotool search --onlyvisible --name . 2>/dev/null | wc -l; }

start_new_document
click 32 320                         # the drawing mode
click 152 79 && drag 560 280 680 360 # a rectangle
click 32 180                         # the arrow
save_as "$doc"
before=$("$qvsdump" "$doc")
size=$(stat -c %s "$doc")

# The damaged copies: NAME then a command writing it from $doc to $1.
mkdir -p "$work/abimes"
cut_at() { head -c "$1" "$doc"; }
flip_at() { python3 -c 'import sys; b=bytearray(open(sys.argv[1],"rb").read()); i=int(sys.argv[2]); b[i]^=0xA5; sys.stdout.buffer.write(b)' "$doc" "$1"; }
zero_at() { python3 -c 'import sys; b=bytearray(open(sys.argv[1],"rb").read()); i=int(sys.argv[2]); b[i:i+64]=bytes(len(b[i:i+64])); sys.stdout.buffer.write(b)' "$doc" "$1"; }
noise() { python3 -c 'import random,sys; random.seed(int(sys.argv[1])); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(int(sys.argv[1]))))' "$1"; }
i=0
make() { i=$((i + 1)); "$@" >"$work/abimes/$(printf %02d $i)-$1.$ext"; }
for ext in qvs qvt; do
  make cut_at 0; make cut_at 12; make cut_at 200; make cut_at $((size / 2)); make cut_at $((size - 1))
  # A length in the header, then the end of the pages.
  make flip_at 40; make flip_at $((size - 9))
  make zero_at 30; make zero_at $((size - 200))
  make noise 4000
done

for file in "$work"/abimes/*; do
  name=$(basename "$file")
  shown=$(windows)
  "$pavonel" "$file" >>"$work/run.log" 2>&1 &
  second=$!
  for _ in $(seq 1 100); do [ "$(windows)" -gt "$shown" ] && break; sleep 0.1; done
  [ "$(windows)" -gt "$shown" ] || fail "$name: no message"
  sleep 0.3
  shot "message-$name"
  xdotool key Return
  for _ in $(seq 1 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$second" 2>/dev/null || fail "$name: the second start did not end"
  kill -0 "$app" 2>/dev/null || fail "$name: the program is gone"
  [ "$(windows)" = "$shown" ] || fail "$name: a window more or less than before"
done
quit_program
[ "$("$qvsdump" "$doc")" = "$before" ] || fail "the open document changed"
echo "PASS"
