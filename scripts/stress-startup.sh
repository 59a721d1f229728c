#!/usr/bin/env bash
# Starts the program many times on a fresh profile, each time until its
# start-up wizard is shown, then ends it with SIGTERM as a logout does, and
# counts the starts that did not end with status 0 (a crash, an abort, a
# wizard that never came). Core dumps are on: each failure keeps its log and
# core in the kept folder and prints a backtrace. With LOAD=N, N workers of
# stress-ng (or, without it, busy shell loops) load the processors
# meanwhile; PARALLEL=N starts N programs at once on the same display.
# Through the tests' lane script the X server runs with -noreset; under a
# bare xvfb-run it resets whenever its last client leaves, and a start that
# connects meanwhile is refused (Qt aborts).
#
#   tests/gui/xvfb-lane.sh -a -s "-screen 0 1280x800x24" scripts/stress-startup.sh PAVONEL [STARTS] [KEPT_DIR]
set -uo pipefail
pavonel=$(realpath "$1")
starts=${2:-500}
kept=${3:-$(mktemp -d)}
parallel=${PARALLEL:-1}
load=${LOAD:-0}

work=$(mktemp -d)
loaders=()
cleanup() {
  for pid in "${loaders[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
ulimit -c unlimited 2>/dev/null || true
mkdir -p "$kept"

if [ "$load" -gt 0 ]; then
  if command -v stress-ng >/dev/null; then
    stress-ng --cpu "$load" --io 1 --vm 1 --vm-bytes 256M --quiet &
    loaders+=($!)
  else
    for _ in $(seq 1 "$load"); do (while :; do :; done) & loaders+=($!); done
  fi
fi

# One start in its own folder (the core lands there): prints nothing on
# success, else what went wrong.
one_start() {
  local i=$1 dir=$work/$1 app code=0 shown=0
  mkdir -p "$dir/home/run" && chmod 700 "$dir/home/run"
  (cd "$dir" && HOME=$dir/home XDG_CONFIG_HOME=$dir/home/config XDG_DATA_HOME=$dir/home/data \
    XDG_RUNTIME_DIR=$dir/home/run exec "$pavonel") >"$dir/log" 2>&1 &
  app=$!
  # The wizard: a window of this process named after the program.
  for _ in $(seq 1 600); do
    if xdotool search --all --onlyvisible --pid "$app" --name "Pavonel" >/dev/null 2>&1; then
      shown=1
      break
    fi
    kill -0 "$app" 2>/dev/null || break
    sleep 0.05
  done
  kill -TERM "$app" 2>/dev/null
  for _ in $(seq 1 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
  kill -KILL "$app" 2>/dev/null
  wait "$app" || code=$?
  if [ "$code" = 0 ] && [ "$shown" = 1 ]; then
    rm -rf "$dir"
    return 0
  fi
  echo "start $i: status $code, wizard shown: $shown"
  mkdir -p "$kept/$i" && cp "$dir/log" "$kept/$i/log"
  sed 's/^/    /' "$dir/log" | tail -20
  if [ -f "$dir/core" ]; then
    mv "$dir/core" "$kept/$i/core"
    gdb -batch -nx -ex "bt 30" "$pavonel" "$kept/$i/core" 2>&1 | grep '^#' | sed 's/^/    /'
  fi
  rm -rf "$dir"
  return 1
}

failed=0
begin=$(date +%s)
for ((i = 1; i <= starts; i += parallel)); do
  pids=()
  for ((j = i; j < i + parallel && j <= starts; j++)); do
    one_start "$j" >"$work/result.$j" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
  cat "$work"/result.* 2>/dev/null
  rm -f "$work"/result.*
done
echo "starts: $starts, failed: $failed, in $(($(date +%s) - begin)) s; load: $(cut -d' ' -f1-3 /proc/loadavg); kept: $kept"
[ "$failed" = 0 ]
