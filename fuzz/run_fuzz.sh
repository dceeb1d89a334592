#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, ASan, UBSan) and runs each in turn
# on its own copy of the seed corpus, so the committed corpus stays small.
#   fuzz/run_fuzz.sh [seconds [target...]]   default 60 s for each of
#       fuzz_feed_document (the document, home and latest-news readers),
#       fuzz_article_body (the article reader, the body pass and the shown body),
#       fuzz_saved_answer (a saved answer's file read back by the store),
#       and one target per screen reader in the shell on faked services:
#       fuzz_menu_document (the side menu's categories), fuzz_category_document,
#       fuzz_video_categories_document, fuzz_video_listing_document,
#       fuzz_video_details_document (each video screen's two answers) and
#       fuzz_weather_document
# Environment: BUILD_DIR (default <repo>/build-fuzz), SOURCE_DIR (default
# <repo>), WORK_DIR (default a new /tmp/dovrel-fuzz.XXXXXX, kept afterwards;
# one folder per target inside), JOBS (parallel fuzzing processes per target,
# default 1), FUZZ_ARGS (more libFuzzer options).
# Exit status: 0 when nothing was found, 1 when a crash, leak or time-out was.
set -euo pipefail

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_feed_document fuzz_article_body fuzz_saved_answer
    fuzz_menu_document fuzz_category_document fuzz_video_categories_document
    fuzz_video_listing_document fuzz_video_details_document fuzz_weather_document)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=${SOURCE_DIR:-$(dirname "$here")}
build_dir=${BUILD_DIR:-$source_dir/build-fuzz}
jobs=${JOBS:-1}

CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DDOVREL_FUZZ=ON -DDOVREL_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target "${targets[@]}"
root=${WORK_DIR:-$(mktemp -d /tmp/dovrel-fuzz.XXXXXX)}

options=(-max_total_time="$seconds" -max_len=65536 -timeout=5 -rss_limit_mb=4096
    -dict="$here/feed.dict" -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then
    options+=(-fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
fi
# Symbolised stack traces; a UBSan finding is fatal (see fuzz/CMakeLists.txt).
export ASAN_OPTIONS=${ASAN_OPTIONS:-symbolize=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp}

# fuzz TARGET: one run; exit status 1 on a finding.
fuzz() {
    local target=$1 fuzzer=$build_dir/fuzz/$1 work=$root/$1 status=0
    mkdir -p "$work/corpus" "$work/artifacts"
    cp "$here"/corpus/* "$work/corpus/"
    echo "run_fuzz: $target for ${seconds}s in $work ($(find "$work/corpus" -type f | wc -l) seed documents)"
    # shellcheck disable=SC2086 # FUZZ_ARGS is a list of options
    (cd "$work" && "$fuzzer" "${options[@]}" -artifact_prefix="$work/artifacts/" ${FUZZ_ARGS:-} \
        corpus) >"$work/fuzz.log" 2>&1 || status=$?

    grep -E '^#[0-9]+([[:space:]]+(DONE|pulse)|: cov:)|^stat::|^Done [0-9]+ runs|^INFO: exiting' "$work/fuzz.log" | tail -n 12 || true
    local found
    found=$(find "$work/artifacts" -type f | wc -l)
    echo "run_fuzz: $target: corpus now $(find "$work/corpus" -type f | wc -l) documents; log $work/fuzz.log"
    if [ "$found" -gt 0 ] || [ "$status" -ne 0 ]; then
        echo "run_fuzz: $target FOUND $found input(s) (fuzzer status $status):"
        find "$work/artifacts" -type f -printf '  %p (%s bytes)\n'
        grep -E -A40 '^==[0-9]+==ERROR|runtime error:|ALARM: working on the last Unit|asks for' \
            "$work/fuzz.log" | head -n 120 || true
        echo "Save each input under fuzz/regressions/ and replay it with: $fuzzer <input>"
        return 1
    fi
    echo "run_fuzz: $target: nothing found"
}

result=0
for target in "${targets[@]}"; do
    fuzz "$target" || result=1
done
exit $result
