#!/usr/bin/env bash
# A new user draws a table of 4 rows and 4 columns, selects it and, at the
# zooms 50 %, 100 %, 173 % and 400 % typed in the zoom box, drags each of its
# five row lines and five column lines with Ctrl held (the table's lines
# answer then): each drag moves that line and no other, as the saved file
# shows, and Ctrl+Z puts the table back. The first line, dragged past the
# second, is held before it and grows the first band; the others, dragged
# back, shrink the band before them. Escape during a line's drag leaves the table as it
# was. Last, "Été" typed on the selected last cell goes into it, and Tab there
# adds a row right under the table, where "Noël" is typed.
#
#   user-hits-table-lines-at-every-zoom.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/grille.qvs
# The view's client area on this screen: left, top, width and height.
view_x=104 view_y=164 view_w=1163 view_h=601

# Ctrl+S on the named document; waits until the file is written again
# (a document left unchanged is not written: five seconds then).
save() {
  local was
  was=$(stat -c %.9Y "$doc")
  xdotool key ctrl+s
  for _ in $(seq 1 100); do [ "$(stat -c %.9Y "$doc")" != "$was" ] && return 0; sleep 0.05; done
  echo "Ctrl+S wrote nothing" >&2
}
# The table as saved: "left top right bottom", then the row heights and the
# column widths (document units).
table_geometry() {
  "$qvsdump" "$doc" 2>/dev/null | awk '
    /^  CTableau / { gsub(/[(),-]/, " "); print $2, $3, $4, $5 }
    /^    row heights / { sub(/^    row heights /, ""); print }
    /^    column widths / { sub(/^    column widths /, ""); print }'
}
# Where the lines of a band axis show on the screen: the table selected, the
# zoom typed centred it in the view (document point p at
# view + DocToDevice(p - origin), origin = centre - DeviceToDoc(size, 2 zoom)).
#   screen_lines PERCENT LOW HIGH VIEW_START VIEW_SIZE BAND...
screen_lines() {
  local f=$1 lo=$2 hi=$3 start=$4 size=$5
  shift 5
  awk -v f="$f" -v lo="$lo" -v hi="$hi" -v start="$start" -v size="$size" -v bands="$*" '
    function rnd(v) { return v == 0 ? 0 : (v > 0 ? int(v + 0.5) : -int(-v + 0.5)) }
    BEGIN {
      z = 96 / 2540 * f / 100 # pixels per 1/100 mm at 96 dots an inch, times the zoom
      o = rnd((lo + hi) / 2) - rnd(size * 1000 / (2 * z))
      n = split(bands, b, " "); p = lo
      for (i = 0; i <= n; i++) { printf "%d ", start + rnd((p - o) / 1000 * z); if (i < n) p += b[i + 1] }
      print ""
    }'
}
zoom_to() {
  click 365 37 && xdotool key End shift+Home
  xdotool type --delay 30 "$1"
  xdotool key Return
  xdotool mousemove 1240 740
}
# The selected table's outline shows one pixel outside its first and last lines.
outline_at() {
  shot "zoom-$1"
  [ "$(darkest "zoom-$1" "1x1+$(($2 - 1))+$4")" -lt 10000 ] && [ "$(darkest "zoom-$1" "1x1+$(($3 + 1))+$4")" -lt 10000 ]
}
# A line dragged as a hand does, with Ctrl held: pressed at (X, Y), moved 4
# pixels on its axis (the drag begins beyond 3), then to (TX, TY), released.
# The program takes each move before the next, as from a hand.
#   drag_line X Y TX TY
drag_line() {
  local sx=$(($3 > $1 ? 4 : $3 < $1 ? -4 : 0)) sy=$(($4 > $2 ? 4 : $4 < $2 ? -4 : 0))
  xdotool keydown ctrl mousemove "$1" "$2" && sleep 0.1
  xdotool mousedown 1 && sleep 0.1
  xdotool mousemove $(($1 + sx)) $(($2 + sy)) && sleep 0.1
  xdotool mousemove "$3" "$4" && sleep 0.1
  xdotool mouseup 1 keyup ctrl
}
# The band sizes saved after a drag against those before: "band delta" for
# each band that changed.
changes() {
  local -a before=($1) after=($2)
  for i in "${!before[@]}"; do
    [ "${after[$i]}" = "${before[$i]}" ] || printf '%d %d ' "$i" $((after[i] - before[i]))
  done
}

start_new_document
insert_table 4 4 0
drag 560 300 621 347 # about 36 by 28 mm at the full-page zoom
click 1000 650
save_as "$doc"
mapfile -t g0 < <(table_geometry)
echo "drawn: ${g0[*]}"
read -r left top right bottom <<<"${g0[0]}"
rows0=${g0[1]} cols0=${g0[2]}
click 590 323 # the table

checked=0
for percent in 50 100 173 400; do
  zoom_to "$percent"
  read -r -a xs <<<"$(screen_lines "$percent" "$left" "$right" $view_x $view_w $cols0)"
  read -r -a ys <<<"$(screen_lines "$percent" "$top" "$bottom" $view_y $view_h $rows0)"
  echo "$percent %: column lines ${xs[*]}, row lines ${ys[*]}"
  eventually outline_at "$percent" "${xs[0]}" "${xs[4]}" $(((ys[1] + ys[2]) / 2)) ||
    fail "at $percent % the table is not where its geometry puts it"
  for axis in row column; do
    if [ $axis = row ]; then
      lines=("${ys[@]}") across=$(((xs[1] + xs[2]) / 2)) sizes=$rows0 index=1
    else
      lines=("${xs[@]}") across=$(((ys[1] + ys[2]) / 2)) sizes=$cols0 index=2
    fi
    for i in 0 1 2 3 4; do
      at=${lines[$i]}
      band=$((lines[1] - lines[0]))
      k=$((band / 3 > 4 ? band / 3 : 4))
      # The first line is dragged past the next one, which holds it; the
      # others go back by k pixels.
      if [ "$i" = 0 ]; then to=$((lines[1] + band / 2)); else to=$((at - 4 - k)); fi
      if [ $axis = row ]; then drag_line "$across" "$at" "$across" "$to"; else drag_line "$at" "$across" "$to" "$across"; fi
      save
      mapfile -t g < <(table_geometry)
      read -r -a got <<<"$(changes "$sizes" "${g[$index]}")"
      read -r l1 t1 _ <<<"${g[0]}"
      [ "$l1 $t1" = "$left $top" ] || fail "at $percent % the drag of $axis line $i moved the table"
      unit=$(awk -v f="$percent" 'BEGIN { printf "%d", 1000 / (96 / 2540 * f / 100) + 1 }') # a pixel
      want_band=$((i == 0 ? 0 : i - 1))
      ok=0
      if [ "${#got[@]}" = 2 ] && [ "${got[0]}" = "$want_band" ]; then
        delta=${got[1]}
        if [ "$i" = 0 ]; then
          # Held before the next line: the band grows by less than its size.
          ((delta > 0 && delta <= band * unit)) && ok=1
        else
          # The line follows the pointer from the press, a pixel's rounding aside.
          ((-delta >= (k + 3) * unit && -delta <= (k + 5) * unit)) && ok=1
        fi
      fi
      [ $ok = 1 ] || { shot "missed-$percent-$axis-$i"; fail "at $percent % the drag of $axis line $i at $at changed: ${got[*]:-nothing} (band, delta)"; }
      checked=$((checked + 1))
      xdotool key ctrl+z
    done
  done
  if [ "$percent" = 100 ]; then
    # Escape during the drag of a line: the table stays as it was.
    save && cp "$doc" "$work/before-escape.qvs"
    xdotool keydown ctrl mousemove "$(((xs[1] + xs[2]) / 2))" "${ys[2]}" && sleep 0.1
    xdotool mousedown 1 && sleep 0.1
    xdotool mousemove "$(((xs[1] + xs[2]) / 2))" $((ys[2] + 4)) && sleep 0.1
    xdotool mousemove "$(((xs[1] + xs[2]) / 2))" $((ys[2] + 15)) && sleep 0.1
    xdotool key Escape && sleep 0.1
    xdotool mouseup 1 keyup ctrl
    shot escaped
    save
    cmp -s "$work/before-escape.qvs" "$doc" || fail "Escape during a line's drag changed the table: $(table_geometry | tr '\n' ' ')"
  fi
done
save
mapfile -t g < <(table_geometry)
[ "${g[*]}" = "${g0[*]}" ] || fail "Ctrl+Z did not put the table back: ${g[*]}"
echo "$checked lines hit"

# At 400 %, the last cell: a click selects it, "Été" typed goes into it.
click $(((xs[3] + xs[4]) / 2)) $(((ys[3] + ys[4]) / 2)) && sleep 0.3
xdotool type --delay 40 "Été"
xdotool key Tab
xdotool type --delay 40 "Noël"
xdotool mousemove 1240 740
shot last-cells
xdotool key Escape F2
save
"$qvsdump" "$doc" | grep -q '^    cell 3, 3: "Été"$' || fail "the last cell does not hold \"Été\": $("$qvsdump" "$doc" | grep 'cell 3, 3')"
"$qvsdump" "$doc" | grep -q '^    cell 4, 0: "Noël"$' || fail "Tab did not take the typing to a new row's first cell"
mapfile -t g < <(table_geometry)
read -r l1 t1 r1 b1 <<<"${g[0]}"
read -r -a heights <<<"${g[1]}"
sum=0
for h in "${heights[@]}"; do sum=$((sum + h)); done
echo "after Tab: ${g[*]}"
[ "${#heights[@]}" = 5 ] && [ "${heights[4]}" = "${heights[3]}" ] && [ $((b1 - t1)) = "$sum" ] ||
  fail "the row Tab added does not lie right under the table"
# The cell Tab left shows as it is, not inverted as a selected cell.
[ "$(convert "$work/last-cells.png" -crop "$(((xs[4] - xs[3]) / 2))x$(((ys[4] - ys[3]) / 2))+$((xs[3] + 2))+$((ys[3] + (ys[4] - ys[3]) / 3))" \
  -colorspace Gray -format "%[fx:int(100*mean)]" info:)" -gt 80 ] || fail "the cell Tab left stays dark"
echo PASS
