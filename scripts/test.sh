#!/usr/bin/env bash
# Builds Pavonel with its tests and runs the whole suite. In CI the folders'
# test programs are built once, in the sanitizer build (clang, ASan, UBSan),
# beside the fuzz targets, and run there; the ordinary build makes what the
# window-system and tools' tests and the benchmarks need. The fuzzing, the
# sanitizer tests and the ordinary build then run at once, and the ordinary
# tests last. Each step prints its time ("phase: NAME: N s"); the run ends with its
# total and its five slowest tests.
#   PAVO_GUI_LANES  window-system tests run at once (default: 1.5 a core; each
#                   waits on its program most of the time)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase.sh
dir="${PAVO_BUILD_DIR:-build}"
cores=$(nproc)
lanes="${PAVO_GUI_LANES:-$(( cores + cores / 2 ))}"
records=$(mktemp -d)
runs=0
run_start=$SECONDS

# The record of the run, printed even when a step fails.
summary() {
  local status=$?
  echo "phase: total: $(( SECONDS - run_start )) s"
  local times
  times=$(for (( i = 0; i < runs; i++ )); do
    sed -n "s/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec\$/\2 \1$(cat "$records/$i.mark")/p" \
      "$records/$i.log"
  done | sort -rn | head -n 5)
  if [ -n "$times" ]; then
    echo "slowest tests:"
    while read -r seconds name; do printf '  %8s s  %s\n' "$seconds" "$name"; done <<<"$times"
  fi
  rm -rf "$records"
  return $status
}
trap summary EXIT

# ctest's lines go to the log and into the record, each run's tests marked
# (RECORD_CTEST MARK ARGS...).
record_ctest() {
  local record="$records/$runs"
  runs=$(( runs + 1 ))
  printf '%s' "$1" >"$record.mark"
  shift
  QT_QPA_PLATFORM=offscreen ctest "$@" | tee "$record.log"
}

sanitizers=0
[ -f scripts/fuzz.sh ] && [ "${PAVO_SKIP_FUZZ:-0}" != 1 ] && [ "${CI:-}" = true ] && sanitizers=1
# In CI the sanitizer build starts once what building needs is in; what
# the tests use installs beside it (a single core's work, unpacking), and
# everything configured after it (the ordinary build finds the window
# system's tools then) waits for it.
if [ "$sanitizers" = 1 ]; then
  deps_log=$(mktemp)
  phase "dependencies to build" bash scripts/install-deps.sh build
  phase "dependencies to run" bash scripts/install-deps.sh >"$deps_log" 2>&1 &
  installing=$!
else
  phase dependencies bash scripts/install-deps.sh
fi
export PAVO_DEPS_CHECKED=1
unit=ON
[ "$sanitizers" = 1 ] && unit=OFF
build() { phase build ${PAVO_BUILD_NICE:+nice -n "$PAVO_BUILD_NICE"} bash scripts/build.sh -DPAVO_BUILD_TESTS=ON -DPAVO_BUILD_UNIT_TESTS=$unit; }

# The window-system tests mostly wait for the program, so a second ctest runs
# them beside the others in their lanes; both must pass.
side_by_side() {
  local status=0 others
  record_ctest "" --test-dir "$dir" --output-on-failure --label-exclude gui --parallel "$cores" &
  others=$!
  runs=$(( runs + 1 )) # the record the background run writes
  record_ctest "" --test-dir "$dir" --output-on-failure --label-regex '^gui$' --parallel "$lanes" || status=1
  wait "$others" || status=1
  return $status
}

if [ "$sanitizers" = 1 ]; then
  phase "sanitizer build" bash scripts/fuzz.sh build
  wait "$installing" || { cat "$deps_log"; exit 1; }
  cat "$deps_log"
  rm -f "$deps_log"
  # Then at once: the fuzz targets on half the cores for their time, the
  # sanitizer tests, and the ordinary build in what they leave (a job a
  # core at a lower priority, so that it takes every core once they end:
  # with half the cores it left four idle for 100 s when it had much to
  # compile); the window-system tests come after, on a quiet machine,
  # for they wait on the program as a user would. The background runs
  # print when they end; every run must pass.
  status=0
  fuzz_log=$(mktemp)
  sanitizer_log=$(mktemp)
  phase fuzzing bash scripts/fuzz.sh run >"$fuzz_log" 2>&1 &
  fuzzing=$!
  phase "sanitizer tests" record_ctest " (sanitizers)" --test-dir "${PAVO_FUZZ_BUILD_DIR:-build-fuzz}" \
    --label-exclude gui --output-on-failure --parallel "$cores" >"$sanitizer_log" 2>&1 &
  sanitizing=$!
  runs=$(( runs + 1 )) # the record the background run writes
  PAVO_JOBS=${PAVO_JOBS:-$cores} PAVO_BUILD_NICE=10 build || status=1
  wait "$fuzzing" || status=1
  cat "$fuzz_log"
  wait "$sanitizing" || status=1
  cat "$sanitizer_log"
  rm -f "$fuzz_log" "$sanitizer_log"
  [ "$status" = 0 ] || exit 1
else
  build
fi
phase tests side_by_side
