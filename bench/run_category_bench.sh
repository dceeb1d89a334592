#!/usr/bin/env bash
# Category screen benchmarks, on the real app against the sample feed server
# (see bench/category_probe.cpp):
#   open     time from the tap on a category to the first frame of its filled
#            list, median of RUNS, beside the bare round trip of the same
#            request (offscreen; XVFB=1 runs it on xcb under xvfb-run)
#   frames   frame times while a 120-news list is flicked, its rows cached as
#            bitmaps and then not, each beside a bare window's list flicked the
#            same way (xcb under xvfb-run, basic render loop)
#   memory   resident memory and live rows while that list pages from 40 to
#            120 news (offscreen)
#   bench/run_category_bench.sh [open|frames|memory|all] [RUNS]     default all 20
# Environment: BUILD_DIR (default <repo>/build-bench), SOURCE_DIR.
# Prints figures only; nothing here fails on a figure.
# Frames: the probes pace Qt's animations on a steady 60 Hz grid of their own
# (FRAME_PACING=qt leaves them to Qt's 16 ms timer) and the update request
# follows a change at once (QT_QPA_UPDATE_IDLE_TIME, default here 0).
set -euo pipefail

what=${1:-all}
runs=${2:-20}
case $what in
open | frames | memory | all) ;;
*)
    echo "usage: $0 [open|frames|memory|all] [RUNS]" >&2
    exit 2
    ;;
esac
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"

build_targets category_probe dovrel-feed-server
probe_bin=$build_dir/bench/category_probe
server=$build_dir/tools/feed-server/dovrel-feed-server
start_scratch
private_folders "$work"
start_feed_server "$server" || exit 1
echo "machine: $(nproc) cores, $(uname -m); loopback server"

if [ "$what" = open ] || [ "$what" = all ]; then
    echo
    if [ "${XVFB:-0}" = 1 ]; then
        echo "== tap on a category to its filled list (xcb under xvfb-run, QSG_RENDER_LOOP=${QSG_RENDER_LOOP:-basic})"
        timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
            QSG_RENDER_LOOP="${QSG_RENDER_LOOP:-basic}" "$probe_bin" --open "$DOVREL_BASE" "$runs"
    else
        echo "== tap on a category to its filled list (${QT_QPA_PLATFORM:-offscreen})"
        QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} timeout 300 "$probe_bin" --open "$DOVREL_BASE" "$runs"
    fi
fi

if [ "$what" = frames ] || [ "$what" = all ]; then
    echo
    loop=${QSG_RENDER_LOOP:-basic}
    echo "== frame times while flicking, rows cached and not (xcb under xvfb-run, QSG_RENDER_LOOP=$loop)"
    timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
        QSG_RENDER_LOOP="$loop" QT_QPA_UPDATE_IDLE_TIME="${QT_QPA_UPDATE_IDLE_TIME:-0}" "$probe_bin" --frames "$DOVREL_BASE"
fi

if [ "$what" = memory ] || [ "$what" = all ]; then
    echo
    echo "== memory and live rows while the list pages (offscreen)"
    QT_QPA_PLATFORM=offscreen timeout 300 "$probe_bin" --memory "$DOVREL_BASE"
fi
