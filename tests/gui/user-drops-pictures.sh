#!/usr/bin/env bash
# A user drags a picture file from a file browser onto the page three
# times, the browser proposing a move, a link and a copy: each drop puts a
# picture with its corner where the pointer let go (read back from the saved
# document), answers "copied" (a browser told "moved" deletes the file), and
# the file stays where it was.
# The browser is dragoffer, another program on the same X server offering
# the file's URL by the window system's own drag and drop; the hand is
# xdotool's mouse.
#
#   user-drops-pictures.sh PAVONEL QVSDUMP DRAGOFFER [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
dragoffer=$3
shots=${4:-}

source "$(dirname "$0")/session.sh"
# Red at a point of the screen, within five seconds: shown once dropped.
red_at() {
  local r g b
  for _ in $(seq 1 25); do
    shot "$1"
    read -r r g b <<<"$(rgb_at "$1" "$2" "$3")"
    [ "$r" -gt 200 ] && [ "$g" -lt 80 ] && [ "$b" -lt 80 ] && return 0
    sleep 0.2
  done
  return 1
}
# The browser's window pressed, the pointer carried in steps to the point,
# released there: prints what the browser was told.
drop_at() {
  local proposed=$1 x=$2 y=$3 out=$work/drag-$1.txt id
  "$dragoffer" "$picture" "$proposed" >"$out" 2>>"$work/run.log" &
  local browser=$!
  wait_window "^dragoffer$"
  id=$(xdotool search --onlyvisible --name "^dragoffer$" | head -1)
  xdotool windowmove "$id" 1100 40 && sleep 0.5
  xdotool mousemove 1160 100 && sleep 0.2
  xdotool mousedown 1 && sleep 0.3
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((1160 + (x - 1160) * i / 10)) $((100 + (y - 100) * i / 10))
    sleep 0.08
  done
  sleep 0.4
  xdotool mouseup 1
  for _ in $(seq 1 50); do kill -0 "$browser" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$browser" 2>/dev/null || fail "the drag of a $proposed never ended"
  wait "$browser" || true
  sleep 1.5
  cat "$out"
}

picture=$HOME/photos/rouge.png
mkdir -p "$HOME/photos"
convert -size 300x150 xc:'rgb(230,20,20)' -density 150 -units PixelsPerInch "$picture"

start_new_document
xdotool mousemove 1200 780 && sleep 0.3
shot 0-empty
n=0
expected=()
for drop in "move 540 260" "link 700 420" "copy 580 580"; do
  read -r proposed x y <<<"$drop"
  n=$((n + 1))
  told=$(drop_at "$proposed" "$x" "$y")
  [ "$told" = copy ] || fail "a drop proposed as $proposed answered \"$told\", not a copy"
  [ -s "$picture" ] || fail "the dropped file is gone after a $proposed"
  xdotool mousemove 1100 700 && sleep 0.5
  red_at "$n-dropped-$proposed" $((x + 10)) $((y + 10)) || fail "no picture shown at the pointer ($x, $y) after a $proposed"
  expected+=("$x $y")
done

save_as "$HOME/images.qvs"
# Each picture's top left corner where the pointer let go: the page's
# corner is at (508, 214) on the screen at the new document's 44,6 %, a
# centimetre 0.446 * 96 / 2.54 pixels; the page lies at (15750000,
# 22275000) in the document, a centimetre 1000000.
dump=$("$qvsdump" "$HOME/images.qvs")
corners=$(sed -n 's/^ *CForeBmp (\([0-9-]*\), \([0-9-]*\))-.*/\1 \2/p' <<<"$dump")
[ "$(wc -l <<<"$corners")" = 3 ] || fail "the document does not hold 3 pictures: $dump"
for i in 0 1 2; do
  read -r px py <<<"${expected[$i]}"
  read -r dx dy <<<"$(sed -n "$((i + 1))p" <<<"$corners")"
  awk -v px="$px" -v py="$py" -v dx="$dx" -v dy="$dy" 'BEGIN {
    cm = 0.446 * 96 / 2.54
    ex = 15750000 + (px - 508) / cm * 1000000; ey = 22275000 + (py - 214) / cm * 1000000
    exit !((dx - ex) ^ 2 < 150000 ^ 2 && (dy - ey) ^ 2 < 150000 ^ 2) }' ||
    fail "the picture dropped at ($px, $py) lies at ($dx, $dy) in the document"
done
quit_program
echo PASS
