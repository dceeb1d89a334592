#!/usr/bin/env bash
# Builds the document reading benchmark (Release) and prints its figures: the
# app's parse and read beside pugixml's raw parse of the same bytes, and
# their ratio (goal: at least 0.33); the same with the home screen's list
# model filled, the fill alone, and the heap that the model keeps per row.
#   bench/run_document_bench.sh [benchmark options]
# Default: 5 repetitions in random order, so that a busy machine slows every
# benchmark alike; medians only. Any option is passed on, e.g.
#   bench/run_document_bench.sh --benchmark_filter=latest
# Environment: BUILD_DIR (default <repo>/build-bench), SOURCE_DIR (default <repo>).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"
build_targets bench_documents

if [ $# -eq 0 ]; then
    set -- --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_enable_random_interleaving=true
fi
"$build_dir/bench/bench_documents" "$@"
