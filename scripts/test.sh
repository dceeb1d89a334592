#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test (unit, integration,
# UI) with CTest, headless. Extra arguments go to ctest (e.g. -R shell).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DOVREL_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
# Most tests use the offscreen platform; the display is there for those
# that need a real window, which run with QSG_RENDER_LOOP=basic (set in
# tests/ui/CMakeLists.txt): Xvfb has no vertical sync to pace frames.
xvfb-run -a -s "-screen 0 1280x1400x24" \
    ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"
