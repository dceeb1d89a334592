#!/usr/bin/env bash
# Video listing benchmark, on the real app against the sample feed server
# (see bench/video_listing_probe.cpp): the tap on a video category to the
# first frame of its filled listing, and the end of the list to the frame of
# its next page, medians of RUNS, beside the bare round trips of the same
# requests (offscreen; XVFB=1 runs it on xcb under xvfb-run).
#   bench/run_video_listing_bench.sh [RUNS]     default 20
# Environment: BUILD_DIR (default <repo>/build-bench), SOURCE_DIR.
# Prints figures only; nothing here fails on a figure.
set -euo pipefail

runs=${1:-20}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"

build_targets video_listing_probe dovrel-feed-server
probe_bin=$build_dir/bench/video_listing_probe
server=$build_dir/tools/feed-server/dovrel-feed-server
start_scratch
private_folders "$work"
start_feed_server "$server" || exit 1
echo "machine: $(nproc) cores, $(uname -m); loopback server"
echo
if [ "${XVFB:-0}" = 1 ]; then
    echo "== video listing (xcb under xvfb-run, QSG_RENDER_LOOP=${QSG_RENDER_LOOP:-basic})"
    timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
        QSG_RENDER_LOOP="${QSG_RENDER_LOOP:-basic}" "$probe_bin" "$DOVREL_BASE" "$runs"
else
    echo "== video listing (${QT_QPA_PLATFORM:-offscreen})"
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} timeout 300 "$probe_bin" "$DOVREL_BASE" "$runs"
fi
