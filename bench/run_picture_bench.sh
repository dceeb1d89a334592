#!/usr/bin/env bash
# Time per picture through the app's picture managers beside a bare network
# manager with the same request settings, in one run: COUNT distinct pictures
# one at a time over loopback HTTP from the sample server, then again from the
# disk cache (see bench/picture_probe.cpp).
#   bench/run_picture_bench.sh [COUNT] [ROUNDS]     defaults 300 and 7
# Environment: BUILD_DIR (default <repo>/build-bench), SOURCE_DIR (default <repo>).
# Prints figures only; nothing here fails on a figure.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"
build_targets picture_probe dovrel-feed-server
start_scratch
start_feed_server "$build_dir/tools/feed-server/dovrel-feed-server" || exit 1
echo "machine: $(nproc) cores, $(uname -m)"
"$build_dir/bench/picture_probe" "$DOVREL_BASE" "${1:-300}" "${2:-7}"
