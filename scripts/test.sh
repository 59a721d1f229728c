#!/usr/bin/env bash
# Builds Pavonel with its tests and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DPAVO_BUILD_TESTS=ON
dir="${PAVO_BUILD_DIR:-build}"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
if [ -x scripts/fuzz.sh ] && [ "${PAVO_SKIP_FUZZ:-0}" != 1 ] && [ "${CI:-}" = true ]; then
  bash scripts/fuzz.sh
fi
