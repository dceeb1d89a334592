#!/usr/bin/env bash
# Long-use benchmark, on the real app against the sample feed server (see
# bench/longuse_probe.cpp): STEPS navigations through every screen in a
# fixed pseudo-random order; resident memory after the first 100 and at the
# end, the screens left alive, and what the store of saved answers holds at
# the end (its bound: 20 MB).
#   bench/run_longuse_bench.sh [STEPS]     default 1000 (about 10 minutes)
#   LSAN=1 bench/run_longuse_bench.sh 150  the same built with AddressSanitizer
#       in build-asan-bench/, with LeakSanitizer checking at exit: what Qt
#       Quick keeps by design is suppressed (bench/lsan-qtquick.supp says
#       why for each entry); any other leak fails the run
# Environment: BUILD_DIR (default <repo>/build-bench), SOURCE_DIR,
# QT_QPA_PLATFORM (default offscreen).
# Prints figures only; nothing here fails on a figure.
set -euo pipefail

steps=${1:-1000}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
run=()
if [ "${LSAN:-0}" = 1 ]; then
    BUILD_DIR=${BUILD_DIR:-$(dirname "$here")/build-asan-bench}
    export CMAKE_EXTRA_ARGS="-DDOVREL_SANITIZE=ON"
    run=(env ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
        LSAN_OPTIONS=suppressions=$here/lsan-qtquick.supp:print_suppressions=0)
fi
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"

build_targets longuse_probe dovrel-feed-server
start_scratch
private_folders "$work"
start_feed_server "$build_dir/tools/feed-server/dovrel-feed-server" || exit 1
echo "machine: $(nproc) cores, $(uname -m); loopback server (${QT_QPA_PLATFORM:-offscreen})"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "${run[@]}" "$build_dir/bench/longuse_probe" \
    "$DOVREL_BASE" "$steps"
saved=$(find "$XDG_DATA_HOME" -type d -name saved -print -quit)
if [ -n "$saved" ]; then
    echo "saved answers at the end: $(find "$saved" -type f | wc -l) files," \
        "$(du -sb "$saved" | cut -f1) bytes (bound: 20971520)"
else
    echo "saved answers at the end: none"
fi
