#!/usr/bin/env bash
# Article benchmark: time from a tap on a latest-news row to the first frame
# of the filled article, median of 20 rows, with the bare round trip of the
# same article requests beside it (see bench/article_probe.cpp).
#   bench/run_article_bench.sh [runs]     default 20
# Environment: QT_QPA_PLATFORM (default offscreen); XVFB=1 runs on xcb under
# xvfb-run instead; BUILD_DIR (default <repo>/build-bench), SOURCE_DIR.
set -euo pipefail

runs=${1:-20}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=${SOURCE_DIR:-$(dirname "$here")}
build_dir=${BUILD_DIR:-$source_dir/build-bench}

if [ "${XVFB:-0}" = 1 ] && [ -z "${DOVREL_UNDER_XVFB:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" \
        env DOVREL_UNDER_XVFB=1 QT_QPA_PLATFORM=xcb "$0" "$@"
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} LC_NUMERIC=C

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOVREL_BENCH=ON \
    >/dev/null
cmake --build "$build_dir" --target article_probe dovrel-feed-server
server=$build_dir/tools/feed-server/dovrel-feed-server

work=$(mktemp -d)
# shellcheck source=../scripts/feed-server-env.sh
. "$source_dir/scripts/feed-server-env.sh"
cleanup() {
    stop_feed_server
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
    XDG_CACHE_HOME=$work/cache
mkdir -m 700 "$XDG_RUNTIME_DIR"

start_feed_server "$server" || exit 1
echo "machine: $(nproc) cores, $(uname -m); loopback server"
timeout 300 "$build_dir/bench/article_probe" "$DOVREL_BASE" "$runs"
