#!/usr/bin/env bash
# The whole program's start-up as a user meets it: from the command to the
# start-up wizard's window shown on the X server, on a fresh profile, the
# best and the median of several runs. Fails when the median exceeds the
# budget (seconds, 0.25 by default). With COLD=1 the page cache is dropped
# before each run (needs the right to write /proc/sys/vm/drop_caches).
#
#   xvfb-run -a -s "-screen 0 1280x800x24" scripts/time-startup.sh PAVONEL [RUNS] [BUDGET]
set -euo pipefail
pavonel=$1
runs=${2:-10}
budget=${3:-0.25}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
times=()
for i in $(seq 1 "$runs"); do
  home=$work/home$i
  mkdir -p "$home/run" && chmod 700 "$home/run"
  [ "${COLD:-0}" = 1 ] && { sync; echo 3 > /proc/sys/vm/drop_caches; }
  start=$(date +%s.%N)
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run \
    "$pavonel" >"$work/log$i" 2>&1 &
  app=$!
  # The wizard is the first window with the program's name. xdotool's own
  # --sync polls every half second, which would round every start up to
  # 0.5 s, so the script asks every 10 ms itself.
  until xdotool search --onlyvisible --name "Pavonel" >/dev/null 2>&1; do sleep 0.01; done
  end=$(date +%s.%N)
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null || true
  times+=("$(echo "$end - $start" | bc)")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
best=$(echo "$sorted" | head -1)
median=$(echo "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")
echo "start-up to the wizard: best ${best} s, median ${median} s over ${runs} runs"
if [ "$(echo "$median > $budget" | bc)" = 1 ]; then
  echo "FAIL: over the budget of ${budget} s" >&2
  exit 1
fi
