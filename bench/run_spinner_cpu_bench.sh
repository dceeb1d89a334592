#!/usr/bin/env bash
# CPU of the app while only its loading spinner turns, on a real X window
# under Xvfb, where no vertical sync paces the frames: once with Qt's default
# threaded render loop, once with the basic loop that the run and test
# scripts use there (QSG_RENDER_LOOP=basic: animations advance on Qt's own
# animation timer, so frames come at its pace). The sample server holds the
# home document back, so the spinner turns for the whole measurement.
#   bench/run_spinner_cpu_bench.sh [seconds]   measured seconds per loop, default 10
# Environment: BUILD_DIR (default <repo>/build-bench), SOURCE_DIR (default <repo>).
set -euo pipefail

seconds=${1:-10}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"
XVFB=1 rerun_under_xvfb_if_asked "$0" "$@"

build_targets dovrel-news dovrel-feed-server
app_bin=$build_dir/src/dovrel-news
server=$build_dir/tools/feed-server/dovrel-feed-server
start_scratch
private_folders "$work"
ticks=$(getconf CLK_TCK)

# cpu_of PID: user and system clock ticks the process has used so far.
cpu_of() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# measure LOOP: percent of one core the app uses with that render loop.
measure() {
    # Both home document requests (the shell's and the home screen's) wait
    # far longer than the measurement.
    start_feed_server "$server" --fail feeds/getHomePageV2.aspx:slow:2:600000 || exit 1
    QSG_RENDER_LOOP=$1 "$app_bin" "${DOVREL_LOCATIONS[@]}" 2>>"$work/app.err" &
    local pid=$!
    sleep 3 # start-up and the first frames are not part of the figure
    local before after
    before=$(cpu_of "$pid")
    sleep "$seconds"
    after=$(cpu_of "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    stop_feed_server
    awk -v b="$before" -v a="$after" -v t="$ticks" -v s="$seconds" \
        'BEGIN { printf "%.1f", 100 * (a - b) / t / s }'
}

echo "xcb under Xvfb, loading spinner only, $seconds s per render loop"
threaded=$(measure threaded)
echo "  QSG_RENDER_LOOP=threaded (Qt's default): $threaded % of one core"
basic=$(measure basic)
echo "  QSG_RENDER_LOOP=basic (run.sh, test.sh): $basic % of one core"
