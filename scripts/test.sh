#!/usr/bin/env bash
# Builds Pavonel with its tests and runs the whole suite (in CI, the fuzz
# targets too, first, so that the test summary is the last thing printed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DPAVO_BUILD_TESTS=ON
dir="${PAVO_BUILD_DIR:-build}"
if [ -f scripts/fuzz.sh ] && [ "${PAVO_SKIP_FUZZ:-0}" != 1 ] && [ "${CI:-}" = true ]; then
  bash scripts/fuzz.sh
fi
QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
