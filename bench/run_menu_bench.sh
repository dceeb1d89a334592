#!/usr/bin/env bash
# The side menu's opening slide on the real app against the sample feed
# server (bench/menu_probe.cpp says what it reads): the tap to the first
# frame, the intervals between the slide's frames against the 16.7 ms
# budget, and the slide's length, on xcb under xvfb-run with the basic render
# loop (QSG_RENDER_LOOP to choose another); XVFB=0 runs it offscreen.
#   bench/run_menu_bench.sh [ROUNDS]     default 20
# Environment: BUILD_DIR (default <repo>/build-bench), SOURCE_DIR (default <repo>).
# Prints figures only; nothing here fails on a figure.
set -euo pipefail

rounds=${1:-20}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"

build_targets menu_probe dovrel-feed-server
probe_bin=$build_dir/bench/menu_probe
server=$build_dir/tools/feed-server/dovrel-feed-server
start_scratch
start_feed_server "$server" || exit 1
private_folders "$work/menu"

echo "machine: $(nproc) cores, $(uname -m)"
if [ "${XVFB:-1}" = 1 ]; then
    loop=${QSG_RENDER_LOOP:-basic}
    echo "== the side menu's opening slide (xcb under xvfb-run, QSG_RENDER_LOOP=$loop)"
    launcher=(xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb
        QSG_RENDER_LOOP="$loop")
else
    echo "== the side menu's opening slide (offscreen)"
    launcher=(env QT_QPA_PLATFORM=offscreen)
fi
if ! timeout 240 "${launcher[@]}" "$probe_bin" "$DOVREL_BASE" "$rounds" 2>"$work/probe.err"; then
    echo "run_menu_bench: menu_probe failed:" >&2
    tail -n 20 "$work/probe.err" >&2
    exit 1
fi
