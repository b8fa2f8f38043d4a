#!/usr/bin/env bash
# Whole-process start-up to the first screen shown: lumapost (its login screen, launch wait
# none) against a minimal Qt Widgets program showing one label, both with --exit-when-shown
# under QT_QPA_PLATFORM=offscreen. Prints per program the medians of the in-process time to
# the first paint, of the wall time of the whole process and of the peak resident memory
# (/usr/bin/time -v), and the ratios.
#   bench/StartupBench.sh [build-dir] [runs]     (defaults: build, 10)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-10}

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target lumapost bench_minimal_label >/dev/null

export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMAPOST_HOME="$work/profile"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure <label> <command...>: sets shown_ms, wall_ms, rss_kb (medians)
measure() {
    local label=$1
    shift
    "$@" >/dev/null 2>&1  # warm-up: file and font caches
    : >"$work/shown"; : >"$work/wall"; : >"$work/rss"
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        /usr/bin/time -v -o "$work/time" "$@" >>"$work/shown" 2>/dev/null
        end=$(date +%s%N)
        echo $(((end - start) / 1000000)) >>"$work/wall"
        awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time" >>"$work/rss"
    done
    shown_ms=$(median <"$work/shown")
    wall_ms=$(median <"$work/wall")
    rss_kb=$(median <"$work/rss")
    printf '%-22s shown %6s ms   wall %6s ms   peak RSS %7s kB   (median of %s)\n' \
        "$label" "$shown_ms" "$wall_ms" "$rss_kb" "$runs"
}

measure "minimal label" "$build/bench/bench_minimal_label" --exit-when-shown
base_shown=$shown_ms base_wall=$wall_ms base_rss=$rss_kb
measure "lumapost login screen" "$build/lumapost" --launch-wait-ms 0 --exit-when-shown
awk -v s="$shown_ms" -v bs="$base_shown" -v w="$wall_ms" -v bw="$base_wall" \
    -v r="$rss_kb" -v br="$base_rss" \
    'BEGIN { printf "ratio lumapost/minimal: shown %.2fx  wall %.2fx  peak RSS %.2fx\n",
             s / (bs ? bs : 1), w / (bw ? bw : 1), r / (br ? br : 1) }'
