#!/usr/bin/env bash
# The whole program's start-up as a user meets it, against its floor: a bare
# Qt Widgets program (bench/startup/floor_window.cpp, a main window shown,
# quitting on its first paint) built here. Each run goes from the command to
# the first top-level window mapped on the X server, told by the server
# itself (bench/startup/first_map.c, also built here); ours and the floor
# alternate, each on a fresh profile, under the same X server and platform.
# Prints both medians, the ratio and the load; fails when the ratio of the
# medians is over the budget (2 by default), or when ours has mapped, at its
# first window, a library it opens only at first use (platform/win/
# LateLibrary.h), Qt's network library or an image plug-in. With
# PAVO_BENCH_SMOKE=1 each runs twice and no ratio is judged: only that both
# show a window and the libraries.
# FIRST_MAP_LIBS=FILE writes the shared objects ours has mapped at its first
# window (last run) to FILE, and the floor's to FILE.floor.
#
# Needs an X server with no window manager (a manager maps its own frames);
# without DISPLAY it starts one through xvfb-run. With COLD=1 the page cache
# is dropped before each run (needs the right to write
# /proc/sys/vm/drop_caches).
#
#   scripts/time-startup.sh PAVONEL [RUNS] [BUDGET_RATIO]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
pavonel=$1
runs=${2:-10}
budget=${3:-2}
smoke=${PAVO_BENCH_SMOKE:-0}
[ "$smoke" = 1 ] && runs=2
here=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The floor built as a release program is, with the same Qt.
c++ -std=c++20 -O2 -fPIC -o "$work/floor_window" "$here/bench/startup/floor_window.cpp" \
  $(pkg-config --cflags --libs Qt6Widgets)
cc -std=c11 -O2 -o "$work/first_map" "$here/bench/startup/first_map.c" $(pkg-config --cflags --libs x11)

export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
# One start of PROGRAM on a fresh profile; prints its seconds.
start_one() {
  local home=$work/home$1 libs=$2
  shift 2
  mkdir -p "$home/run" && chmod 700 "$home/run"
  [ "${COLD:-0}" = 1 ] && { sync; echo 3 > /proc/sys/vm/drop_caches; }
  local line
  if ! line=$(HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
      XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/run FIRST_MAP_LIBS=$libs \
      "$work/first_map" 30 "$@" 2>"$work/log"); then
    echo "FAIL: $* showed no window" >&2
    cat "$work/log" >&2
    exit 1
  fi
  rm -rf "$home"
  echo "${line%% *}"
}

ours=()
floor=()
for i in $(seq 1 "$runs"); do
  floor+=("$(start_one "f$i" "$work/floor.libs" "$work/floor_window")")
  ours+=("$(start_one "o$i" "$work/ours.libs" "$pavonel")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ours_median=$(median "${ours[@]}")
floor_median=$(median "${floor[@]}")
ratio=$(awk -v a="$ours_median" -v b="$floor_median" 'BEGIN { printf "%.2f", a / b }')
ours_libs=$(sort -u "$work/ours.libs" | wc -l)
floor_libs=$(sort -u "$work/floor.libs" | wc -l)
# Opened at first use, never by the first window; Qt's network library and
# the Kerberos libraries it brings are not used at all (the local service
# has plain sockets).
late=$(sort -u "$work/ours.libs" | grep -E '/(libsane|libcurl|libGraphicsMagick|libtiff|libzip|libsecret-1|libcdio|libfreexl|libmdb|libhunspell|libtag|libid3|pavo_magick|pavo_audiotags|libQt6Network|libgssapi_krb5)[.-]|/imageformats/' || true)
if [ -n "${FIRST_MAP_LIBS:-}" ]; then
  sort -u "$work/ours.libs" >"$FIRST_MAP_LIBS"
  sort -u "$work/floor.libs" >"$FIRST_MAP_LIBS.floor"
fi
echo "start-up to the first window, median of $runs: ours ${ours_median} s, bare Qt window ${floor_median} s, ratio ${ratio}"
echo "  ours:  ${ours[*]}"
echo "  floor: ${floor[*]}"
echo "  shared objects mapped at the first window: ours ${ours_libs}, floor ${floor_libs}"
echo "  load: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
if [ -n "$late" ]; then
  echo "FAIL: mapped at the first window, though opened at first use or never:" >&2
  echo "$late" >&2
  exit 1
fi
if [ "$smoke" != 1 ] && awk -v r="$ratio" -v b="$budget" 'BEGIN { exit !(r > b) }'; then
  echo "FAIL: over ${budget} times the bare window" >&2
  exit 1
fi
