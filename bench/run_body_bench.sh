#!/usr/bin/env bash
# Builds the article body benchmark (Release) and prints its figures: the
# body pass before its bounds ("Unbounded", one run each: 50,000 nested
# divisions take half a minute) and after ("Shown", "ShownAndLaidOut").
#   bench/run_body_bench.sh [benchmark options]
# e.g. bench/run_body_bench.sh --benchmark_filter=nested
# Environment: BUILD_DIR (default <repo>/build-bench), SOURCE_DIR (default <repo>).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"
build_targets bench_article_body
"$build_dir/bench/bench_article_body" "$@"
