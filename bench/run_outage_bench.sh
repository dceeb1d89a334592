#!/usr/bin/env bash
# Outage benchmark, on the real app against the sample feed server (see
# bench/outage_probe.cpp): the server fails every request for a while, each
# screen is opened meanwhile (the side menu in an app launched during the
# outage), then the server recovers. One row per screen and mode: the
# requests sent during the outage, the most in one second, the closest two
# requests for one location came, the error popup, and the time from the
# recovery to the screen's content.
#   bench/run_outage_bench.sh [error|hang|all] [OUTAGE_MS]   default all 60000
# A full run takes about (OUTAGE_MS + 25 s) for each row and mode.
# Environment: BUILD_DIR (default <repo>/build-bench), SOURCE_DIR.
# Prints figures only; nothing here fails on a figure.
set -euo pipefail

what=${1:-all}
outage_ms=${2:-60000}
case $what in
error | hang | all) ;;
*)
    echo "usage: $0 [error|hang|all] [OUTAGE_MS]" >&2
    exit 2
    ;;
esac
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"

build_targets outage_probe dovrel-feed-server
probe_bin=$build_dir/bench/outage_probe
server=$build_dir/tools/feed-server/dovrel-feed-server
start_scratch
private_folders "$work"
start_feed_server "$server" || exit 1
echo "machine: $(nproc) cores, $(uname -m); loopback server; outage ${outage_ms} ms (${QT_QPA_PLATFORM:-offscreen})"
for mode in error hang; do
    if [ "$what" = "$mode" ] || [ "$what" = all ]; then
        QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$probe_bin" "--$mode" "$DOVREL_BASE" "$outage_ms"
    fi
done
