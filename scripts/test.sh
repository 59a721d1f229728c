#!/usr/bin/env bash
# Builds Pavonel with its tests and runs the whole suite (in CI, the fuzz
# targets too, first, so that the test summary is the last thing printed).
# Each step prints its time ("phase: NAME: N s").
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase.sh
phase dependencies bash scripts/install-deps.sh
export PAVO_DEPS_CHECKED=1
phase build bash scripts/build.sh -DPAVO_BUILD_TESTS=ON
dir="${PAVO_BUILD_DIR:-build}"
if [ -f scripts/fuzz.sh ] && [ "${PAVO_SKIP_FUZZ:-0}" != 1 ] && [ "${CI:-}" = true ]; then
  phase "fuzz build" bash scripts/fuzz.sh build
  phase fuzzing bash scripts/fuzz.sh run
fi
# A test that fails is run once more before it counts: a few window-system
# tests depend on timing that a loaded machine can upset.
phase tests env QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" \
  --repeat until-pass:2
