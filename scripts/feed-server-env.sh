# Sourced by scripts that need the sample feed server: starts it on a free
# loopback port, sets DOVREL_BASE and DOVREL_LOCATIONS, and stops it on exit.
start_feed_server() {
    local server=$1
    shift
    local out
    out=$(mktemp)
    "$server" --port 0 "$@" >"$out" &
    DOVREL_SERVER_PID=$!
    trap 'kill "$DOVREL_SERVER_PID" 2>/dev/null || true; rm -f "$out"' EXIT
    for _ in $(seq 100); do
        DOVREL_BASE=$(head -n 1 "$out")
        [ -n "$DOVREL_BASE" ] && break
        kill -0 "$DOVREL_SERVER_PID" 2>/dev/null || { echo "feed server failed to start" >&2; return 1; }
        sleep 0.1
    done
    [ -n "$DOVREL_BASE" ] || { echo "feed server did not report its location" >&2; return 1; }
    DOVREL_LOCATIONS=(
        --feeds-location "${DOVREL_BASE}feeds/"
        --site-location "${DOVREL_BASE}site/"
        --maker-location "${DOVREL_BASE}maker/"
        --vod-location "${DOVREL_BASE}vod/"
        --youtube-location "${DOVREL_BASE}youtube/"
    )
}
