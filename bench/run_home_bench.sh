#!/usr/bin/env bash
# Home screen benchmarks, on the real app against the sample feed server (see
# bench/home_probe.cpp for what each one reads):
#   memory    resident memory and live rows while the latest news page from 30
#             to 3,000 items (server with 3,100 latest news), offscreen
#   frames    frame work and intervals while the home list is flicked for 5 s,
#             on xcb under xvfb-run with the basic render loop (QSG_RENDER_LOOP
#             to choose another), against the 16.7 ms budget
#   pictures  picture requests when the home screen is shown again after an
#             article (goal: 0), with fresh private folders; then the app
#             is launched again on the same folders, so its first show can
#             only be served from the disk cache (goal: 0 again)
#   bench/run_home_bench.sh [memory|frames|pictures|all]     default all
# Environment: BUILD_DIR (default <repo>/build-bench), SOURCE_DIR (default <repo>).
# Prints figures only; nothing here fails on a figure.
# Frames: the probes pace Qt's animations on a steady 60 Hz grid of their own
# (FRAME_PACING=qt leaves them to Qt's 16 ms timer) and the update request
# follows a change at once (QT_QPA_UPDATE_IDLE_TIME, default here 0).
set -euo pipefail

what=${1:-all}
case $what in
memory | frames | pictures | all) ;;
*)
    echo "usage: $0 [memory|frames|pictures|all]" >&2
    exit 2
    ;;
esac
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"

build_targets home_probe dovrel-feed-server
probe_bin=$build_dir/bench/home_probe
server=$build_dir/tools/feed-server/dovrel-feed-server
start_scratch

# start_server ARGS...: a fresh server; sets base to its location.
start_server() {
    start_feed_server "$server" "$@" || exit 1
    base=$DOVREL_BASE
}

# fresh_folders NAME: the app's private files go to a new scratch place.
fresh_folders() {
    private_folders "$work/$1"
}

# probe MODE [launcher...]: one run; its figures go to stdout.
probe() {
    local mode=$1
    shift
    if ! timeout 240 "$@" "$probe_bin" "$mode" "$base" 2>>"$work/probe.err"; then
        echo "run_home_bench: home_probe $mode failed:" >&2
        tail -n 20 "$work/probe.err" >&2
        exit 1
    fi
}

echo "machine: $(nproc) cores, $(uname -m)"

if [ "$what" = memory ] || [ "$what" = all ]; then
    echo
    echo "== memory under paging (offscreen, server with 3100 latest news)"
    start_server --latest-news 3100
    fresh_folders memory
    QT_QPA_PLATFORM=offscreen probe --memory
fi

if [ "$what" = frames ] || [ "$what" = all ]; then
    echo
    # Without vertical sync the basic loop is what paces the frames there
    # (bench-env.sh); QSG_RENDER_LOOP=threaded shows the unpaced loop.
    loop=${QSG_RENDER_LOOP:-basic}
    echo "== frame times while flicking (xcb under xvfb-run, QSG_RENDER_LOOP=$loop)"
    start_server --latest-news 3100
    fresh_folders frames
    probe --frames xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
        QSG_RENDER_LOOP="$loop" QT_QPA_UPDATE_IDLE_TIME="${QT_QPA_UPDATE_IDLE_TIME:-0}"
fi

if [ "$what" = pictures ] || [ "$what" = all ]; then
    echo
    echo "== picture requests on a second show (offscreen, fresh private folders)"
    start_server
    fresh_folders pictures
    QT_QPA_PLATFORM=offscreen probe --pictures
    echo
    echo "== the same, launched again on the same folders (pictures on disk only)"
    QT_QPA_PLATFORM=offscreen probe --pictures
fi
