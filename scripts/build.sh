#!/usr/bin/env bash
# Configures and builds the app, its tools, tests and benchmarks into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DOVREL_BUILD_DIR:-$root/build}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
