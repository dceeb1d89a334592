# Shared set-up of the benchmark scripts, sourced after `here` (the bench
# folder) is set. Environment: BUILD_DIR (default <repo>/build-bench),
# SOURCE_DIR (default <repo>), XVFB=1 for the scripts that offer xcb.
# shellcheck shell=bash

source_dir=${SOURCE_DIR:-$(dirname "$here")}
build_dir=${BUILD_DIR:-$source_dir/build-bench}
export LC_NUMERIC=C

# rerun_under_xvfb_if_asked SCRIPT ARGS...: with XVFB=1, the script runs
# again on xcb under one xvfb-run, with the basic render loop: Xvfb has no
# vertical sync, so the threaded loop would draw a frame about every
# millisecond while anything animates, while the basic one draws at the pace
# of Qt's animation timer (bench/run_spinner_cpu_bench.sh compares them).
# Otherwise nothing happens.
rerun_under_xvfb_if_asked() {
    if [ "${XVFB:-0}" = 1 ] && [ -z "${DOVREL_UNDER_XVFB:-}" ]; then
        echo "xcb under Xvfb, QSG_RENDER_LOOP=${QSG_RENDER_LOOP:-basic}" >&2
        exec xvfb-run -a -s "-screen 0 1280x1024x24" \
            env DOVREL_UNDER_XVFB=1 QT_QPA_PLATFORM=xcb QSG_RENDER_LOOP="${QSG_RENDER_LOOP:-basic}" "$@"
    fi
}

# build_targets TARGET...: a Release build of them in build_dir, with the
# CMake options in CMAKE_EXTRA_ARGS if any.
build_targets() {
    # shellcheck disable=SC2086 # CMAKE_EXTRA_ARGS: options, split at blanks
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOVREL_BENCH=ON \
        ${CMAKE_EXTRA_ARGS:-} >/dev/null
    cmake --build "$build_dir" --target "$@"
}

# start_scratch: a scratch folder in $work, removed at exit together with
# the sample server that start_feed_server starts.
start_scratch() {
    work=$(mktemp -d)
    # shellcheck source=../scripts/feed-server-env.sh
    . "$source_dir/scripts/feed-server-env.sh"
    trap 'stop_feed_server; rm -rf "$work"' EXIT
}

# private_folders DIR: the app's private files go to DIR, new or reused.
private_folders() {
    local root=$1
    export XDG_RUNTIME_DIR=$root/runtime XDG_DATA_HOME=$root/data XDG_CONFIG_HOME=$root/config \
        XDG_CACHE_HOME=$root/cache
    mkdir -p "$root"
    [ -d "$XDG_RUNTIME_DIR" ] || mkdir -m 700 "$XDG_RUNTIME_DIR"
}
