#!/usr/bin/env bash
# Builds Pavonel, installs it into the build folder and starts it there, with
# its content folder and machine-wide settings as an install has them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DPAVO_BUILD_TESTS=OFF -DPAVO_BUILD_BENCH=OFF
dir="${PAVO_BUILD_DIR:-build}"
cmake --install "$dir" --prefix "$dir/install" >/dev/null
exec "$dir/install/bin/pavonel" "$@"
