# Sourced by the scripts that need the sample feed server.
#   start_feed_server SERVER [ARGS...]  starts it (stopping one started before)
#                                        on a free loopback port; sets
#                                        DOVREL_BASE and DOVREL_LOCATIONS, the
#                                        app's settings for it (with --tls
#                                        among ARGS, DOVREL_CERTIFICATE too,
#                                        and the setting that trusts it)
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
    # With TLS the certificate's path follows the base, on the second line.
    local lines=1 arg
    for arg in "$@"; do
        [ "$arg" = --tls ] && lines=2
    done
    DOVREL_BASE=
    DOVREL_CERTIFICATE=
    for _ in $(seq 100); do
        if [ "$(wc -l <"$DOVREL_SERVER_LOGS/out" 2>/dev/null || echo 0)" -ge "$lines" ]; then
            DOVREL_BASE=$(sed -n 1p "$DOVREL_SERVER_LOGS/out")
            [ "$lines" -eq 2 ] && DOVREL_CERTIFICATE=$(sed -n 2p "$DOVREL_SERVER_LOGS/out")
            break
        fi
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
    if [ -n "$DOVREL_CERTIFICATE" ]; then
        DOVREL_LOCATIONS+=(--trusted-certificate "$DOVREL_CERTIFICATE")
    fi
}
