#!/usr/bin/env bash
# Start-up benchmark: time from launch to the first frame that shows the
# weather strip filled from the home document, against a bare Qt Quick window
# of the same size launched the same way in the same run. Prints both medians
# and their ratio (goal: at most 1.5). See bench/startup_probe.cpp for the clock.
#   bench/run_startup_bench.sh [runs]     runs of each mode, default 15
# Environment: QT_QPA_PLATFORM (default offscreen); XVFB=1 runs both modes on
# xcb under one xvfb-run instead; TRACE=1 adds one more launch of each mode
# that prints its start-up trace (named moments, milliseconds since launch);
# BUILD_DIR (default <repo>/build-bench), SOURCE_DIR (default <repo>).
set -euo pipefail

runs=${1:-15}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"
rerun_under_xvfb_if_asked "$0" "$@"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

build_targets startup_probe dovrel-feed-server
probe_bin=$build_dir/bench/startup_probe
server=$build_dir/tools/feed-server/dovrel-feed-server
start_scratch
# The app's private files go to one scratch place, the same for every run.
private_folders "$work"

start_feed_server "$server" || exit 1

# probe MODE: one launch; prints milliseconds to the frame of interest.
probe() {
    local out
    # The launch time is taken by this shell just before it forks the probe.
    if ! out=$(PROBE_LAUNCH_REALTIME_US=${EPOCHREALTIME/./} timeout 60 "$probe_bin" "$1" \
        "$DOVREL_BASE" 2>>"$work/probe.err"); then
        echo "run_startup_bench: startup_probe $1 failed:" >&2
        tail -n 20 "$work/probe.err" >&2
        exit 1
    fi
    echo "${out##* }"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "platform $QT_QPA_PLATFORM, $runs runs of each mode, alternating (one warm-up each first)"
probe --bare >/dev/null
probe --app >/dev/null
bare=()
app=()
for i in $(seq "$runs"); do
    bare+=("$(probe --bare)")
    app+=("$(probe --app)")
    printf '  run %2d: bare %7.1f ms   app %7.1f ms\n' "$i" "${bare[-1]}" "${app[-1]}"
done

bare_median=$(printf '%s\n' "${bare[@]}" | median)
app_median=$(printf '%s\n' "${app[@]}" | median)
awk -v b="$bare_median" -v a="$app_median" 'BEGIN {
    printf "median bare window:           %7.1f ms\n", b
    printf "median app, weather shown:    %7.1f ms\n", a
    printf "ratio app / bare:             %7.2f  (goal: at most 1.5)\n", a / b
}'

if [ "${TRACE:-0}" = 1 ]; then
    for mode in --bare --app; do
        echo "trace of one launch, $mode:"
        launched=${EPOCHREALTIME/./}
        PROBE_LAUNCH_REALTIME_US=$launched DOVREL_STARTUP_TRACE=$launched timeout 60 \
            "$probe_bin" "$mode" "$DOVREL_BASE" 2>&1 >/dev/null | grep '^trace' | sed 's/^trace/ /'
    done
fi
