# Shared by the scripts of this folder (sourced): a fresh profile in a
# temporary folder, screenshots, and the window system's mouse and keys.
# The caller sets pavonel, qvsdump and shots (a folder or empty) first.
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points the
# scripts use are those of that screen.
work=$(mktemp -d)
# The program's crashes leave a core (in the folder it was started from)
# for the backtrace a failure prints.
ulimit -c unlimited 2>/dev/null || true
started_in=$PWD
touch "$work/.started"
# At the end: the program still running gets SIGTERM, as at a logout, and
# must end normally. On a failure the folder stays, with the program's log,
# the screenshots and any core; the log and a backtrace are printed.
end_session() {
  local status=${1:-$?} code=0
  if [ -n "${app:-}" ] && kill -0 "$app" 2>/dev/null; then
    kill "$app"
    wait "$app" 2>/dev/null || code=$?
    # 143: a program without a handler of its own ends by the signal itself.
    [ "$code" = 0 ] || [ "$code" = 143 ] || { echo "FAIL: the program ended with status $code at the end of the session" >&2; status=1; }
  fi
  [ "$(type -t stop_print_server)" != function ] || stop_print_server
  if [ "$status" = 0 ]; then
    rm -rf "$work"
    return 0
  fi
  if [ -f "$started_in/core" ] && [ "$started_in/core" -nt "$work/.started" ]; then
    mv "$started_in/core" "$work/core"
  fi
  echo "--- the program's log ---" >&2
  cat "$work/run.log" >&2 2>/dev/null || true
  if [ -f "$work/core" ]; then
    local exe
    exe=$(file "$work/core" | sed -n "s/.*execfn: '\([^']*\)'.*/\1/p")
    echo "--- backtrace of $work/core ($exe) ---" >&2
    # The thread that crashed, whole, then where the others were.
    gdb -batch -nx -ex "bt 50" -ex "thread apply all bt 8" "${exe:-${pavonel:-}}" "$work/core" 2>&1 |
      grep -E '^(#|Thread|Program terminated)' >&2 || true
  fi
  echo "--- kept in $work: the log, the screenshots and any core ---" >&2
  exit "$status"
}
trap end_session EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
# No print server answers there: the machine's printers stay out of reach
# (tests/gui/print-server.sh starts one of the test's own).
export CUPS_SERVER=$work/no-print-server
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

fail() { echo "FAIL: $*" >&2; exit 1; }

# The French letters (é É è à ç Ç ë œ Œ ê À ï È û ô â î ù ü) on keys of their own in
# the server's keymap, before the program starts: xdotool then types
# "Été", "Noël" or "Bœuf" as a French keyboard would. The server keeps the
# map (xvfb-lane.sh starts it with -noreset).
load_french_letters() {
  local map
  map=$(setxkbmap -layout us -print | sed 's/\(xkb_symbols *{ *include *"[^"]*\)"/\1+pavo(accents)"/') &&
    xkbcomp -w0 -I"$(dirname "${BASH_SOURCE[0]}")/xkb" - "$DISPLAY" <<<"$map" >/dev/null 2>&1 ||
    fail "the French letters could not be loaded into the keymap"
}
[ -n "${DISPLAY:-}" ] && load_french_letters
shot() { import -window root "$work/$1.png"; [ -z "$shots" ] || cp "$work/$1.png" "$shots/$1.png"; }
# Waits until a top-level window whose title matches is shown.
wait_window() {
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && { sleep 0.5; return 0; }
    sleep 0.1
  done
  fail "no window \"$1\""
}
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
# Fails unless the one window shown is a message box (narrower than a dialog
# of the program's); $1 names the case.
only_a_message_box() {
  local shown width
  mapfile -t shown < <(xdotool search --onlyvisible --name . 2>/dev/null)
  [ "${#shown[@]}" = 1 ] || fail "$1: ${#shown[@]} windows instead of the message box alone"
  width=$(xdotool getwindowgeometry --shell "${shown[0]}" | sed -n 's/^WIDTH=//p')
  [ "$width" -lt 800 ] || fail "$1: a window $width wide is no message box"
}
# A loopback server of the test's own: python3 with the given arguments,
# its port the first line it prints; $server its pid, ended with the
# session, and $port the port.
start_loopback_server() {
  python3 "$@" >"$work/port" &
  server=$!
  trap 'status=$?; kill "$server" 2>/dev/null; end_session "$status"' EXIT
  for _ in $(seq 1 50); do [ -s "$work/port" ] && break; sleep 0.1; done
  port=$(head -1 "$work/port")
  [ -n "$port" ] || fail "no loopback server"
}
# The user's settings file, named after the program's title, holding $1.
write_user_settings() {
  local title
  title=$(sed -n 's/^57344 //p' "$(dirname "${BASH_SOURCE[0]}")/../../resources/strings.txt")
  mkdir -p "$XDG_CONFIG_HOME/Tavix"
  printf '%s\n' "$1" >"$XDG_CONFIG_HOME/Tavix/$title.ini"
}
# Runs a check until it holds, for five seconds at most: a loaded machine
# may repaint late. Its status is the last try's.
eventually() {
  for _ in $(seq 1 25); do "$@" && return 0; sleep 0.2; done
  "$@"
}
# A press, eight moves and the release, as a hand drags; with a fifth
# argument, that screen is taken before the release.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))
    sleep 0.03
  done
  [ -z "${5:-}" ] || { sleep 0.4 && shot "$5"; }
  xdotool mouseup 1
  sleep 0.5
}
# Pixels that differ between two screens within the page area.
differ() {
  compare -metric AE -crop 700x560+300+180 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}
# Takes screen NAME until it differs from screen REF by more (-gt) or fewer
# (-lt) than N pixels and has stopped changing, for five seconds at most: a
# loaded machine repaints late, and later checks compare with this screen.
shot_until() {
  for _ in $(seq 1 25); do
    shot "$1"
    if [ "$(differ "$2" "$1")" "$3" "$4" ]; then
      mv "$work/$1.png" "$work/$1-before.png"
      sleep 0.2
      shot "$1"
      [ "$(differ "$1-before" "$1")" = 0 ] && return 0
    fi
    sleep 0.2
  done
  return 1
}
# The red, green and blue (0 to 255) of a point of a screenshot.
rgb_at() {
  convert "$work/$1.png" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}
# The page's width on the screen: from its left edge to its shadow's right
# edge, along a row through its middle.
page_width() {
  convert "$work/$1.png" -crop 1150x1+110+450 -colorspace Gray -threshold 50% txt:- |
    awk -F'[,:]' '/#000000|black/ { x = $1 + 0; if (first == "") first = x; last = x } END { print (first == "" ? 0 : last - first) }'
}
# The darkest grey level in a part of a screenshot (0 black, 65535 white).
darkest() { convert "$work/$1.png" -crop "$2" -colorspace Gray -format "%[min]" info:; }
# The program started on a fresh profile, its start-up wizard answered with
# "Créer un nouveau document".
start_new_document() {
  "$pavonel" >>"$work/run.log" 2>&1 &
  app=$!
  wait_window "Pavonel"
  click 630 265
  sleep 3
}
# The build ($1 cmake, $2 the build folder) installed into $work/prefix;
# pavonel is then the installed program.
install_build() {
  "$1" --install "$2" --prefix "$work/prefix" >"$work/install.log" || fail "the build does not install"
  pavonel=$work/prefix/bin/pavonel
}
# The program started on a fresh profile on an Avery-7160 sheet: the
# start-up wizard's "Démarrer à partir d'un papier Pavonel", "Étiquettes",
# "17 à 24 par feuille", Avery-7160, "OK".
start_on_avery_sheet() {
  "$pavonel" >>"$work/run.log" 2>&1 &
  app=$!
  wait_window "Pavonel"
  click 630 320 && sleep 1.5
  click 630 200
  click 650 196
  xdotool type --delay 60 "Avery-7160" && sleep 1
  click 783 574 && sleep 2.5
}
# "Publipostage" > "Insertion champ...": the field of that rank (from 0) in
# the list, then a space, into the text being typed.
insert_merge_field() {
  click 537 8
  click 577 167
  sleep 1
  for _ in $(seq 1 "$1"); do xdotool key Down; done
  xdotool key Return && sleep 0.5
  xdotool type --delay 30 " "
}
# Ctrl+S on a new document: the save box, the name typed over the proposed
# one, Enter; waits until the file is written.
save_as() {
  xdotool key ctrl+s && sleep 1.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  for _ in $(seq 1 50); do [ -s "$1" ] && break; sleep 0.1; done
  [ -s "$1" ] || fail "nothing saved"
}
# "Fichier" > "&Quitter": fails unless the program ends.
quit_program() {
  click 45 8
  xdotool key q && sleep 0.4
  for _ in $(seq 1 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$app" 2>/dev/null || fail "the program did not quit"
}
# The program started on a document, once its window (title matching $2)
# shows.
open_document() {
  "$pavonel" "$1" >>"$work/run.log" 2>&1 &
  app=$!
  wait_window "$2"
  sleep 1.5
}
# A PDF the program writes: waits for it, checks it is one A4 page and, with a
# resolution, renders it into $work/page.png (kept as shot $3).
one_a4_pdf() {
  for _ in $(seq 1 50); do [ -s "$1" ] && break; sleep 0.1; done
  [ -s "$1" ] || fail "no PDF written"
  sleep 0.5
  local info
  info=$(pdfinfo "$1")
  grep -q "^Pages: *1$" <<<"$info" || fail "not one page: $info"
  grep -q "Page size:.*(A4)" <<<"$info" || fail "not A4: $info"
  [ -z "${2:-}" ] && return
  pdftoppm -r "$2" -png -singlefile "$1" "$work/page"
  [ -z "$shots" ] || cp "$work/page.png" "$shots/$3.png"
}
# "Fichier" > "E&xporter image...", "Sauver" (the page at 150 dpi), the
# name; waits until the file is written.
export_picture() {
  xdotool key alt+f && sleep 0.5
  xdotool key x
  wait_window "Enregistrer sous forme d'image"
  xdotool key Return
  wait_window "Exportation de fichier"
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  for _ in $(seq 1 50); do [ -s "$1" ] && break; sleep 0.1; done
  [ -s "$1" ] || fail "no picture exported to $1"
  sleep 0.5
}
# "Fichier" > "Exporter en PDF" > "Page courante", the file named in the
# save box.
export_page_pdf() {
  click 45 8
  click 98 251 # "Exporter en PDF"
  click 492 251 # "Page courante"
  wait_window "Enregistrer"
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
}
# A text frame in the middle of the page, zoomed in twice, holding the
# given text: a letter typed on the page is answered "Oui" (a frame holding
# it), then replaced.
type_in_new_frame() {
  xdotool mousemove 640 450 key ctrl+KP_Add ctrl+KP_Add
  sleep 0.8
  xdotool key a && sleep 1
  xdotool key Return && sleep 1
  xdotool key ctrl+a Delete && sleep 0.4
  xdotool type --delay 60 "$1"
  sleep 0.5
}
# "&Insertion" > "&Tableau..." with its rows, columns and cell spacing; the
# table is then placed by the caller's drag.
insert_table() {
  xdotool key alt+i && sleep 0.7
  xdotool key t && sleep 1
  xdotool key ctrl+a && xdotool type "$1"
  xdotool key Tab ctrl+a && xdotool type "$2"
  xdotool key Tab ctrl+a && xdotool type "$3"
  xdotool key Return && sleep 1
}
# A one-line graphic text typed in the graphic-text mode: TEXT [X TOP BOTTOM
# [KEY]], the downward drag from (X, TOP) to (X, BOTTOM) giving its letter
# height (at the page's top by default), then KEY (F2 by default) to leave.
type_graphic_text() {
  click 31 273 # graphic-text mode
  drag "${2:-560}" "${3:-250}" "${2:-560}" "${4:-300}"
  xdotool type --delay 60 "$1"
  sleep 0.5
  xdotool key "${5:-F2}" && sleep 0.5
}
# The arrow, and the graphic text typed there taken in a rubber band.
select_graphic_text() {
  click 32 180 # the arrow
  drag 400 200 950 420
  xdotool mousemove 1100 700
  sleep 0.5
}
# The selected graphic text's menu (as typed by type_graphic_text), its
# "Déformations" sub-menu open; the sub-menu's items lie at x = 1060.
open_deformations_menu() {
  xdotool mousemove 700 248 click 3 # the graphic text's menu
  sleep 0.8
  xdotool mousemove 768 326 # "Déformations"
  sleep 0.8
  xdotool mousemove 1060 326
  sleep 0.3
}
# $work/dossier: a folder "photos" holding plage.jpg, then lettre.txt and
# budget.ods.
make_sample_folder() {
  mkdir -p "$work/dossier/photos"
  touch "$work/dossier/photos/plage.jpg" "$work/dossier/lettre.txt" "$work/dossier/budget.ods"
}
# In "Liste de répertoires et de fichier", just opened: the root folder
# typed, "&Sélectionner tout", OK, then the object placed by a click on the
# page and left unselected; shots 1-dialog and the given name.
place_folder_list() {
  wait_window "^Liste de répertoires et de fichier$"
  # The browse button has the focus; the root edit is before it.
  xdotool key shift+Tab && xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Tab && sleep 0.7
  xdotool key alt+s && sleep 0.7 # "&Sélectionner tout", which takes the focus
  shot 1-dialog
  # Return is OK's, not the focused button's.
  xdotool key Return && sleep 1
  ! xdotool search --onlyvisible --name "^Liste de répertoires et de fichier$" >/dev/null 2>&1 ||
    fail "Return did not press OK"
  xdotool mousemove 630 340 && sleep 0.3 && xdotool mousemove 650 350 && sleep 0.5
  xdotool click 1 && sleep 1
  click 1150 700 # nothing selected
  shot "$2"
}
