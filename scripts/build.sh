#!/usr/bin/env bash
# Configures and builds Pavonel into build/ (or $PAVO_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${PAVO_DEPS_CHECKED:-0}" = 1 ] || bash scripts/install-deps.sh
dir="${PAVO_BUILD_DIR:-build}"
# Paths relative to the checkout let ccache reuse objects across clones.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# Debug info would otherwise tie every object to its build folder's path.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# Without these ccache refuses every call that includes the precompiled header.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${PAVO_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$dir" --parallel "${PAVO_JOBS:-$(nproc)}"
