# Sourced by the scripts that need the sample feed server.
#   start_feed_server SERVER [ARGS...]  starts it (stopping one started before)
#                                        on a free loopback port; sets
#                                        DOVREL_BASE and DOVREL_LOCATIONS, the
#                                        app's settings for it
#   stop_feed_server                     stops it and removes its logs;
#                                        callers put it in their exit trap
DOVREL_SERVER_PID=
DOVREL_SERVER_LOGS=

stop_feed_server() {
    if [ -n "$DOVREL_SERVER_PID" ]; then
        kill "$DOVREL_SERVER_PID" 2>/dev/null || true
        wait "$DOVREL_SERVER_PID" 2>/dev/null || true
        DOVREL_SERVER_PID=
    fi
    if [ -n "$DOVREL_SERVER_LOGS" ]; then
        rm -rf "$DOVREL_SERVER_LOGS"
        DOVREL_SERVER_LOGS=
    fi
    return 0
}

start_feed_server() {
    local server=$1
    shift
    stop_feed_server
    DOVREL_SERVER_LOGS=$(mktemp -d)
    "$server" --port 0 "$@" >"$DOVREL_SERVER_LOGS/out" 2>"$DOVREL_SERVER_LOGS/err" &
    DOVREL_SERVER_PID=$!
    DOVREL_BASE=
    for _ in $(seq 100); do
        DOVREL_BASE=$(head -n 1 "$DOVREL_SERVER_LOGS/out" 2>/dev/null || true)
        [ -n "$DOVREL_BASE" ] && break
        kill -0 "$DOVREL_SERVER_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$DOVREL_BASE" ]; then
        echo "the sample feed server did not start:" >&2
        cat "$DOVREL_SERVER_LOGS/err" >&2
        return 1
    fi
    DOVREL_LOCATIONS=(
        --feeds-location "${DOVREL_BASE}feeds/"
        --site-location "${DOVREL_BASE}site/"
        --maker-location "${DOVREL_BASE}maker/"
        --vod-location "${DOVREL_BASE}vod/"
        --youtube-location "${DOVREL_BASE}youtube/"
    )
}
