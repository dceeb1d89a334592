#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the app in a phone-sized window
# against the bundled sample feed server. Extra arguments go to the app
# (e.g. --window-size 800x1280). Quitting the app stops the server. The app
# takes push notifications on a socket in a private folder; the command that
# sends one is printed. DOVREL_TLS=1 serves everything over HTTPS with a
# certificate the server makes at its start, which the app is told to trust.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DOVREL_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
# shellcheck source=feed-server-env.sh
. "$root/scripts/feed-server-env.sh"
# However the script ends, the server and the app end with it.
stop_all() {
    local pids
    pids=$(jobs -p)
    [ -n "$pids" ] && kill $pids 2>/dev/null
    stop_feed_server
    rm -rf "$push_dir"
}
# mktemp makes the folder mode 0700: only this user reaches the socket.
push_dir=$(mktemp -d "${XDG_RUNTIME_DIR:-/tmp}/dovrel-push.XXXXXX")
push_socket="$push_dir/push.sock"
trap stop_all EXIT
trap 'stop_all; exit 130' INT
trap 'stop_all; exit 143' TERM
tls=()
[ "${DOVREL_TLS:-0}" = 1 ] && tls=(--tls)
start_feed_server "$build/tools/feed-server/dovrel-feed-server" "${tls[@]}" ${DOVREL_SERVER_ARGS:-}
echo "Sample feed server at $DOVREL_BASE"
[ -n "$DOVREL_CERTIFICATE" ] && echo "Its certificate, trusted by the app: $DOVREL_CERTIFICATE"
echo "Send a tapped notification (--received for one that is not tapped):"
echo "  $build/tools/push-sender/dovrel-push-send --socket $push_socket '{\"PushDetails\":\"news-1001\"}'"

app=("$build/src/dovrel-news" "${DOVREL_LOCATIONS[@]}" --push-socket "$push_socket" "$@")
# In the background and waited for, so that an interrupt stops both at once.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: running under Xvfb." >&2
    # Xvfb has no vertical sync: the threaded render loop would draw a frame
    # about every millisecond while anything animates; the basic loop draws
    # at the pace of Qt's animation timer.
    QSG_RENDER_LOOP=basic xvfb-run -a -s "-screen 0 1280x1400x24" "${app[@]}" &
    wait $!
else
    "${app[@]}" &
    wait $!
fi
