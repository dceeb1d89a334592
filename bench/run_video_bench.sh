#!/usr/bin/env bash
# Video page benchmark: time from a tap on a related video to the first frame
# of its filled page, median of 20, with the bare round trips of the page's
# two requests beside it (see bench/video_probe.cpp).
#   bench/run_video_bench.sh [runs]     default 20
# Environment: QT_QPA_PLATFORM (default offscreen); XVFB=1 runs on xcb under
# xvfb-run instead; BUILD_DIR (default <repo>/build-bench), SOURCE_DIR.
set -euo pipefail

runs=${1:-20}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"
rerun_under_xvfb_if_asked "$0" "$@"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

build_targets video_probe dovrel-feed-server
server=$build_dir/tools/feed-server/dovrel-feed-server
start_scratch
private_folders "$work"

start_feed_server "$server" || exit 1
echo "machine: $(nproc) cores, $(uname -m); loopback server"
timeout 300 "$build_dir/bench/video_probe" "$DOVREL_BASE" "$runs"
