#!/usr/bin/env bash
# Video categories benchmark, on the real app against the sample feed server
# (see bench/video_categories_probe.cpp): frame times while the categories with their
# strips are flicked, the video items' texts cached as bitmaps and then not,
# each beside a bare window's list flicked the same way (xcb under xvfb-run,
# basic render loop).
#   bench/run_video_categories_bench.sh
# Environment: BUILD_DIR (default <repo>/build-bench), SOURCE_DIR.
# Prints figures only; nothing here fails on a figure.
# Frames: the probes pace Qt's animations on a steady 60 Hz grid of their own
# (FRAME_PACING=qt leaves them to Qt's 16 ms timer) and the update request
# follows a change at once (QT_QPA_UPDATE_IDLE_TIME, default here 0).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"

build_targets video_categories_probe dovrel-feed-server
probe_bin=$build_dir/bench/video_categories_probe
server=$build_dir/tools/feed-server/dovrel-feed-server
start_scratch
private_folders "$work"
start_feed_server "$server" || exit 1
echo "machine: $(nproc) cores, $(uname -m); loopback server"

loop=${QSG_RENDER_LOOP:-basic}
echo
echo "== frame times while flicking the video categories (xcb under xvfb-run, QSG_RENDER_LOOP=$loop)"
timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
    QSG_RENDER_LOOP="$loop" QT_QPA_UPDATE_IDLE_TIME="${QT_QPA_UPDATE_IDLE_TIME:-0}" "$probe_bin" --frames "$DOVREL_BASE"
