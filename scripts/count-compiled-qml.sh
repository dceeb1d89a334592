#!/usr/bin/env bash
# Counts the module's QML bindings and functions that qmlcachegen compiles to
# C++ and those it leaves to the JavaScript engine, by running each of the
# build's qmlcachegen commands again with the compiler's log on.
# Usage: scripts/count-compiled-qml.sh [--failures]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DOVREL_BUILD_DIR:-$root/build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cd "$build"
ninja -t commands dovrel_core | grep '/qmlcachegen ' | grep -v -- '--resource-name' |
    sed -E "s# -o [^ ]+# -o $out/unit.cpp#" |
    while read -r command; do
        QT_LOGGING_RULES='qt.qml.compiler.aot.debug=true' bash -c "$command" 2>&1 |
            grep -E '^qt.qml.compiler.aot: (Compiling|Compilation failed)' || true
    done >"$out/log"

attempted=$(grep -c 'Compiling' "$out/log" || true)
failed=$(grep -c 'Compilation failed' "$out/log" || true)
echo "compiled to C++: $((attempted - failed)) of $attempted; left to the JavaScript engine: $failed"
if [[ ${1:-} == --failures ]]; then
    grep 'Compilation failed' "$out/log" | sed -E 's/^[^"]*"//; s/"$//'
fi
