# Sourced by scripts that need the sample feed server: starts it on a free
# loopback port, sets DOVREL_BASE and DOVREL_LOCATIONS, and stops it when the
# script ends, however it ends.
DOVREL_SERVER_PID=
DOVREL_SERVER_OUT=
# Also ends whatever else the script still runs in the background (the app).
stop_feed_server() {
    local pids
    pids=$(jobs -p)
    [ -n "$pids" ] && kill $pids 2>/dev/null
    [ -n "$DOVREL_SERVER_OUT" ] && rm -f "$DOVREL_SERVER_OUT"
    DOVREL_SERVER_PID=
    return 0
}

start_feed_server() {
    local server=$1
    shift
    DOVREL_SERVER_OUT=$(mktemp)
    trap stop_feed_server EXIT
    trap 'stop_feed_server; exit 130' INT
    trap 'stop_feed_server; exit 143' TERM
    "$server" --port 0 "$@" >"$DOVREL_SERVER_OUT" &
    DOVREL_SERVER_PID=$!
    DOVREL_BASE=
    for _ in $(seq 100); do
        DOVREL_BASE=$(head -n 1 "$DOVREL_SERVER_OUT")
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
