#!/usr/bin/env bash
# Article benchmark: time from a tap on a latest-news row to the first frame
# of the filled article, median of 20 rows, with the bare round trip of the
# same article requests beside it (see bench/article_probe.cpp).
#   bench/run_article_bench.sh [runs]     default 20
# Environment: QT_QPA_PLATFORM (default offscreen); XVFB=1 runs on xcb under
# xvfb-run instead; BUILD_DIR (default <repo>/build-bench), SOURCE_DIR.
set -euo pipefail

runs=${1:-20}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"
rerun_under_xvfb_if_asked "$0" "$@"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

build_targets article_probe dovrel-feed-server
server=$build_dir/tools/feed-server/dovrel-feed-server
start_scratch
private_folders "$work"

start_feed_server "$server" || exit 1
echo "machine: $(nproc) cores, $(uname -m); loopback server"
timeout 300 "$build_dir/bench/article_probe" "$DOVREL_BASE" "$runs"
