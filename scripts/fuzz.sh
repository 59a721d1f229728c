#!/usr/bin/env bash
# Builds the sanitizer configuration (clang: ASan, UBSan, libFuzzer) into
# build-fuzz/, its fuzz targets and its test programs (scripts/test.sh runs
# those in CI), and runs every fuzz target of tests/fuzz/ within one shared time
# budget, seeded with the golden files of the tests. A target's seed folders are
# named in its source by a line "// Seeds: tests/data/<folder> ..."; the
# inputs of tests/data/fuzz/ are earlier findings, replayed on every run.
#   fuzz.sh [build|run]  only build the targets, or only run those built
#   PAVO_FUZZ_SECONDS   total fuzzing time for all targets (default 120, at most 300)
#   PAVO_FUZZ_BUILD_DIR build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
step="${1:-all}"
[ "${PAVO_DEPS_CHECKED:-0}" = 1 ] || bash scripts/install-deps.sh

dir="${PAVO_FUZZ_BUILD_DIR:-build-fuzz}"
budget="${PAVO_FUZZ_SECONDS:-120}"
(( budget > 300 )) && budget=300

if [ "$step" != run ]; then
  # As scripts/build.sh: the compiler cache is shared between checkouts.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DPAVO_SANITIZE=ON -DPAVO_BUILD_BENCH=OFF >/dev/null
  # Everything: the test programs share the objects of the fuzz targets.
  cmake --build "$dir" --parallel "${PAVO_JOBS:-$(nproc)}"
fi
[ "$step" = build ] && exit 0

mapfile -t targets < <(find "$dir/tests/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no target in tests/fuzz/"
  exit 0
fi

# Targets run side by side, half the cores at a time, within the budget. A
# line "// Weight: N" in a target's source gives it N shares of the time
# (the readers of documents, pictures and merge sources find the most).
jobs=$(( $(nproc) / 2 )); (( jobs < 1 )) && jobs=1
weight_of() { local w; w=$(sed -n 's|^// Weight: *\([0-9]*\).*|\1|p' "tests/fuzz/$(basename "$1").cpp"); echo "${w:-1}"; }
shares=0
for exe in "${targets[@]}"; do shares=$(( shares + $(weight_of "$exe") )); done
share=$(( budget * jobs / shares )); (( share < 5 )) && share=5
# The heaviest first, so that the short ones fill in at the end.
mapfile -t targets < <(for exe in "${targets[@]}"; do echo "$(weight_of "$exe") $exe"; done | sort -k1,1nr -k2 | cut -d' ' -f2-)
work="$dir/fuzz-work"
mkdir -p "$work"
# The readers that run in a child process find their reader program here.
export PAVO_DB_READER="$(cd "$dir" && pwd)/app/pavodbread"

run_target() {
  local exe="$1" name seeds corpus seconds
  name="$(basename "$exe")"
  seconds=$(( share * $(weight_of "$exe") ))
  corpus="$work/$name/corpus"
  mkdir -p "$corpus" "$work/$name/crashes"
  seeds=()
  for s in $(sed -n 's|^// Seeds: *||p' "tests/fuzz/$name.cpp"); do
    [ -d "$s" ] && seeds+=("$s")
  done
  # A single allocation above 64 MB counts as a fault: the readers must never
  # trust a size read from the input.
  if ASAN_OPTIONS=detect_leaks=1 timeout $(( seconds + 120 )) "$exe" \
      -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=64 \
      -artifact_prefix="$work/$name/crashes/" -print_final_stats=1 \
      "$corpus" "${seeds[@]}" >"$work/$name/log" 2>&1; then
    echo "fuzz: $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name/log" | grep -o '[0-9]*$') runs in ${seconds}s, no fault"
  else
    echo "fuzz: $name FAILED; log $work/$name/log"
    tail -n 60 "$work/$name/log"
    return 1
  fi
}

echo "fuzz: ${#targets[@]} target(s), $jobs at a time, ${share}s a share"
status=0
running=0
for exe in "${targets[@]}"; do
  run_target "$exe" &
  running=$(( running + 1 ))
  if (( running >= jobs )); then
    wait -n || status=1
    running=$(( running - 1 ))
  fi
done
while (( running > 0 )); do
  wait -n || status=1
  running=$(( running - 1 ))
done
exit $status
