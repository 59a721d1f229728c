#!/usr/bin/env bash
# Builds Pavonel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DPAVO_BUILD_TESTS=OFF -DPAVO_BUILD_BENCH=OFF
exec "${PAVO_BUILD_DIR:-build}/app/pavonel" "$@"
