#!/usr/bin/env bash
# The real app against a sample server that answers badly, one case a run:
#   feed-endless     the home document never ends (its first 3 requests)
#   feed-oversized   the home document declares 1 GiB (first 3 requests)
#   feed-trickle     the home document comes one byte a second (first 2 requests)
#   picture-endless  every news picture never ends
#   picture-trickle  every news picture comes one byte a second
#   picture-redirect the first 6 news picture requests redirect within the host
#   picture-offsite  the first 6 news picture requests redirect to cleartext elsewhere
#   feed-gzipbomb    the home document comes gzip-compressed with 256 MiB of
#                    blanks behind it (first 3 requests)
# For each: the app's peak resident memory (sampled every 0.1 s; the app is
# stopped past 2 GiB), and from the server's log the requests of the path
# with their times, outcomes and body bytes taken.
#   long-list        each feed endpoint in turn answers its first 3 requests
#                    with LIST_ITEMS (default 1,000,000) empty items added to
#                    its first list, while the screen that asks for it is
#                    opened (bench/long_list_probe.cpp): one row per endpoint
#                    with the probe's peak resident memory and the requests.
#                    Not in the default set; LIST_ITEMS=3000 fits every
#                    endpoint's body bound, so the item bound is what holds.
#   bench/run_hostile_bench.sh [case...]        default every case but long-list
# Environment: APP, SERVER and PROBE (binaries to use, e.g. an older build
# of the app; otherwise a Release build in BUILD_DIR, default
# <repo>/build-bench), SECONDS_PER_CASE (default 15; trickle cases take 45).
# Prints figures only; nothing here fails on a figure. Needs python3.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench-env.sh
. "$here/bench-env.sh"

all=(feed-endless feed-oversized feed-trickle feed-gzipbomb picture-endless picture-trickle
    picture-redirect picture-offsite)
cases=("$@")
[ ${#cases[@]} -eq 0 ] && cases=("${all[@]}")

if [ -z "${APP:-}" ] || [ -z "${SERVER:-}" ] || [ -z "${PROBE:-}" ]; then
    build_targets dovrel-news dovrel-feed-server long_list_probe
fi
app=${APP:-$build_dir/src/dovrel-news}
server=${SERVER:-$build_dir/tools/feed-server/dovrel-feed-server}
probe=${PROBE:-$build_dir/bench/long_list_probe}
start_scratch
limit_kib=$((2 * 1024 * 1024))
home=feeds/getHomePageV2.aspx
pictures='site/newsimages/*'

# figures.py PATH: the server's log (standard input) read for one case.
cat >"$work/figures.py" <<'PY'
import json, sys
path = sys.argv[1]
entries = [e for e in json.load(sys.stdin)
           if e["path"] == path or (path.endswith("*") and e["path"].startswith(path[:-1]))]
if not entries:
    print("no requests of", path)
    sys.exit()
t0 = entries[0]["timeMs"]
faulted = [e for e in entries if e["fault"]]
sane = [e for e in entries if not e["fault"] and e["status"] == 200]
print(f"requests: {len(entries)}, hostile answers: {len(faulted)}, sane 200 answers: {len(sane)}")
outcomes = {}
for e in faulted:
    outcomes[str(e["status"])] = outcomes.get(str(e["status"]), 0) + 1
print("hostile answers by outcome:", outcomes, "; most body bytes taken:",
      max((e.get("bytes", 0) for e in faulted), default=0))
# An answer still open when the app was stopped has no end.
lasted = [e["endMs"] - e["timeMs"] for e in faulted if "endMs" in e]
if lasted:
    print(f"hostile answers lasted {min(lasted)} to {max(lasted)} ms")
for e in entries[:8]:
    end = f"+{e['endMs'] - t0} ms" if "endMs" in e else "-"
    print(f"  +{e['timeMs'] - t0:6d} ms  {e['path']}  fault={e['fault']}  status={e['status']}"
          f"  ended {end}  bytes={e.get('bytes', '-')}")
if sane:
    print(f"first sane answer {sane[0]['timeMs'] - t0} ms after the first request")
PY

# long_lists: one row per endpoint, the screen that asks for it named as the
# probe takes it.
long_lists() {
    local items=${LIST_ITEMS:-1000000} row endpoint screen peak
    local rows=(
        "getHomePageV2.aspx|start" "getBreakingNews.aspx|start" "getCategoriesV2.aspx|menu"
        "getNews.aspx|more" "getCategoryNews.aspx|category" "getNewsDetails.aspx|article"
        "getweather.aspx|weather" "getVideoHighlighted.aspx|video categories"
        "getVideosCategoriesV2.aspx|video categories"
        "getCategoryVideosListingV2.aspx|video listing" "getVideoDetails.aspx|video"
        "GetVideoDcontrols.aspx|video"
    )
    echo
    echo "== long-list: $items empty items added to the first list of each endpoint's answer"
    for row in "${rows[@]}"; do
        endpoint=${row%%|*} screen=${row#*|}
        start_feed_server "$server" --fail "feeds/$endpoint:longlist:3:$items" || exit 1
        private_folders "$work/long-$endpoint"
        peak=$(QT_QPA_PLATFORM=offscreen "$probe" "--${screen// /-}" "$DOVREL_BASE" 2>"$work/long.err" ||
            echo "probe failed: $(tail -1 "$work/long.err")")
        curl -s "${DOVREL_BASE}_control/log" >"$work/long.log"
        echo
        echo "-- $endpoint ($screen): $peak"
        python3 "$work/figures.py" "feeds/$endpoint" <"$work/long.log" | sed -n 1,3p
    done
}

echo "machine: $(nproc) cores, $(uname -m); app: $app"
for name in "${cases[@]}"; do
    if [ "$name" = long-list ]; then
        long_lists
        continue
    fi
    window=${SECONDS_PER_CASE:-15}
    case $name in
    feed-endless) rule=$home:endless:3 path=$home ;;
    feed-oversized) rule=$home:oversized:3 path=$home ;;
    feed-trickle) rule=$home:trickle:2 path=$home window=45 ;;
    picture-endless) rule=$pictures:endless:1000000 path=$pictures ;;
    picture-trickle) rule=$pictures:trickle:1000000 path=$pictures window=45 ;;
    picture-redirect) rule=$pictures:redirect:6 path=$pictures ;;
    picture-offsite) rule=$pictures:offsite:6 path=$pictures ;;
    feed-gzipbomb) rule=$home:gzipbomb:3 path=$home ;;
    *)
        echo "unknown case $name (${all[*]} long-list)" >&2
        exit 2
        ;;
    esac
    start_feed_server "$server" --fail "$rule" || exit 1
    private_folders "$work/$name"
    QT_QPA_PLATFORM=offscreen "$app" "${DOVREL_LOCATIONS[@]}" >"$work/$name.out" 2>&1 &
    pid=$!
    peak=0
    stopped=""
    start=$(date +%s%N)
    while kill -0 "$pid" 2>/dev/null; do
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        [ "${rss:-0}" -gt "$peak" ] && peak=$rss
        elapsed=$((($(date +%s%N) - start) / 1000000))
        if [ "$peak" -gt "$limit_kib" ]; then
            stopped="stopped past 2 GiB after ${elapsed} ms"
            break
        fi
        [ "$elapsed" -ge $((window * 1000)) ] && break
        sleep 0.1
    done
    alive=yes
    kill -0 "$pid" 2>/dev/null || alive="no (it ended by itself)"
    # The log first, so answers the app still holds show as open.
    curl -s "${DOVREL_BASE}_control/log" >"$work/$name.log"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo
    echo "== $name ($rule), ${window} s"
    echo "peak resident: $((peak / 1024)) MiB; running at the end: $alive ${stopped:+; $stopped}"
    python3 "$work/figures.py" "$path" <"$work/$name.log"
done
