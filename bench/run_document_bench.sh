#!/usr/bin/env bash
# Builds the document reading benchmark (Release) and prints its figures.
#   bench/run_document_bench.sh [benchmark options]
# Default: 5 repetitions, medians only. Any option is passed on, e.g.
#   bench/run_document_bench.sh --benchmark_filter=ParseAndRead
# Environment: BUILD_DIR (default <repo>/build-bench), SOURCE_DIR (default <repo>).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"
build_targets bench_documents

if [ $# -eq 0 ]; then
    set -- --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
"$build_dir/bench/bench_documents" "$@"
