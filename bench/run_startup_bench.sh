#!/usr/bin/env bash
# Start-up benchmark: time from launch to the first frame that shows the
# home document's content, for the app (the weather strip and the home page
# filled), for the floor (bench/startup_floor.cpp: the same first screen
# shown by a Qt Quick program with none of the app's code) and for a bare Qt
# Quick window of the same size, launched the same way, alternating, in the
# same run. Prints the three medians and the ratios app / floor (goal: at
# most 1.10) and floor / bare. See bench/launch_frame.h for the clock.
# The app's launches share one private folder, so from the second on the
# first frame shows the home document kept by the one before; two more
# kinds of launch show the rest: the app on its kept answers with the server
# failing every feed request (saved), and the app with empty private folders
# (first), as at its very first launch.
#   bench/run_startup_bench.sh [runs]     launches of each, default 15
# Environment: PLATFORMS (default "offscreen xvfb"): offscreen runs on the
# offscreen platform (software scene graph), xvfb on xcb under one xvfb-run
# with the basic render loop; TRACE=1 adds one more launch of the bare window
# and the app that prints the app's start-up trace (named moments,
# milliseconds since launch); COMPARE_APP, another build's startup_probe
# (say, a copy of build-bench/bench/startup_probe from before a change),
# launched in turn with the others and printed beside the app;
# BUILD_DIR (default <repo>/build-bench), SOURCE_DIR (default <repo>).
set -euo pipefail

runs=${1:-15}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"

# The script runs itself once per platform, each measuring one.
if [ -z "${DOVREL_STARTUP_PLATFORM:-}" ]; then
    build_targets startup_probe startup_floor dovrel-feed-server
    for platform in ${PLATFORMS:-offscreen xvfb}; do
        case $platform in
        offscreen) DOVREL_STARTUP_PLATFORM=$platform QT_QPA_PLATFORM=offscreen "$0" "$runs" ;;
        xvfb) DOVREL_STARTUP_PLATFORM=$platform XVFB=1 "$0" "$runs" ;;
        *)
            echo "run_startup_bench: unknown platform $platform" >&2
            exit 2
            ;;
        esac
    done
    exit 0
fi
rerun_under_xvfb_if_asked "$0" "$@"

probe_bin=$build_dir/bench/startup_probe
floor_bin=$build_dir/bench/startup_floor
server=$build_dir/tools/feed-server/dovrel-feed-server
start_scratch
# The app's private files go to one scratch place, the same for every run.
private_folders "$work"

start_feed_server "$server" || exit 1

# launch NAME PROGRAM ARGS...: one launch; prints milliseconds to the frame
# of interest.
launch() {
    local name=$1 out
    shift
    # The launch time is taken by this shell just before it forks the program.
    if ! out=$(PROBE_LAUNCH_REALTIME_US=${EPOCHREALTIME/./} timeout 60 "$@" \
        2>>"$work/probe.err"); then
        echo "run_startup_bench: $name failed:" >&2
        tail -n 20 "$work/probe.err" >&2
        exit 1
    fi
    echo "${out##* }"
}
bare() { launch "the bare window" "$probe_bin" --bare "$DOVREL_BASE"; }
floor() { launch "the floor" "$floor_bin" "$DOVREL_BASE"; }
app() { launch "the app" "$probe_bin" --app "$DOVREL_BASE"; }
saved() {
    curl -s -X POST "${DOVREL_BASE}_control/fail?path=feeds/*&mode=500&count=1000000" >/dev/null
    launch "the app offline" "$probe_bin" --app "$DOVREL_BASE"
    curl -s -X POST "${DOVREL_BASE}_control/reset" >/dev/null
}
first() {
    rm -rf "$work/first"
    private_folders "$work/first"
    launch "the app on empty folders" "$probe_bin" --app "$DOVREL_BASE"
}
other() { launch "the other app" "$COMPARE_APP" --app "$DOVREL_BASE"; }

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "platform $QT_QPA_PLATFORM, $runs launches of each, alternating (one warm-up each first), load $(cut -d' ' -f1-3 /proc/loadavg)"
bare >/dev/null
floor >/dev/null
app >/dev/null
saved >/dev/null
[ -z "${COMPARE_APP:-}" ] || other >/dev/null
bares=()
floors=()
apps=()
saveds=()
firsts=()
others=()
for i in $(seq "$runs"); do
    bares+=("$(bare)")
    floors+=("$(floor)")
    apps+=("$(app)")
    saveds+=("$(saved)")
    firsts+=("$(first)")
    printf '  run %2d: bare %7.1f ms   floor %7.1f ms   app %7.1f ms   saved %7.1f ms   first %7.1f ms' \
        "$i" "${bares[-1]}" "${floors[-1]}" "${apps[-1]}" "${saveds[-1]}" "${firsts[-1]}"
    if [ -n "${COMPARE_APP:-}" ]; then
        others+=("$(other)")
        printf '   other app %7.1f ms' "${others[-1]}"
    fi
    echo
done

b=$(printf '%s\n' "${bares[@]}" | median)
f=$(printf '%s\n' "${floors[@]}" | median)
a=$(printf '%s\n' "${apps[@]}" | median)
s=$(printf '%s\n' "${saveds[@]}" | median)
n=$(printf '%s\n' "${firsts[@]}" | median)
awk -v b="$b" -v f="$f" -v a="$a" -v s="$s" -v n="$n" 'BEGIN {
    printf "median bare window:           %7.1f ms\n", b
    printf "median floor, content shown:  %7.1f ms\n", f
    printf "median app, content shown:    %7.1f ms\n", a
    printf "ratio app / floor:            %7.2f  (goal: at most 1.10)\n", a / f
    printf "ratio floor / bare:           %7.2f\n", f / b
    printf "median app offline, saved:    %7.1f ms\n", s
    printf "ratio saved / floor:          %7.2f  (goal: at most 1.10)\n", s / f
    printf "median app, empty folders:    %7.1f ms\n", n
    printf "ratio first / floor:          %7.2f\n", n / f
}'
if [ -n "${COMPARE_APP:-}" ]; then
    o=$(printf '%s\n' "${others[@]}" | median)
    awk -v o="$o" -v f="$f" 'BEGIN {
        printf "median other app:             %7.1f ms\n", o
        printf "ratio other app / floor:      %7.2f\n", o / f
    }'
fi

if [ "${TRACE:-0}" = 1 ]; then
    for mode in --bare --app; do
        echo "trace of one launch, $mode:"
        launched=${EPOCHREALTIME/./}
        PROBE_LAUNCH_REALTIME_US=$launched DOVREL_STARTUP_TRACE=$launched timeout 60 \
            "$probe_bin" "$mode" "$DOVREL_BASE" 2>&1 >/dev/null | grep '^trace' | sed 's/^trace/ /'
    done
fi
