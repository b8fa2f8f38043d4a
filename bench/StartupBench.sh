#!/usr/bin/env bash
# Whole-process start-up to the first screen shown: lumapost (its login screen, launch wait
# none), alone and with its sandbox service in the process (--sandbox, as newcomers start it),
# against a minimal Qt Widgets program showing one label, all with --exit-when-shown, first
# under QT_QPA_PLATFORM=offscreen, then under an X server (Xvfb, when installed). The programs
# run in turns (interleaved), so all see the same machine load. Prints per platform the medians
# of the in-process time to the first paint, of the wall time of the whole process and of the
# peak resident memory (/usr/bin/time -v), the ratios and their goal (1.5x). It runs offline:
# the gate named is a closed loopback port, and the sandbox listens on loopback only.
#   bench/StartupBench.sh [build-dir] [runs]     (defaults: build, 11)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-11}
goal=1.5

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target lumapost bench_minimal_label >/dev/null

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
export LUMAPOST_HOME="$work/profile"
# Offline: the gate is a loopback port that nothing listens on, so no run reaches for the
# compiled-in public gate (or waits on a network) while it is timed.
closed_port=
for port in $(seq 47001 47100); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then closed_port=$port; break; fi
done
export LUMAPOST_GATE="127.0.0.1:${closed_port:-47001}"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# once <name> <command...>: one timed run, appended to $work/<name>.{shown,wall,rss}
once() {
    local name=$1 start end
    shift
    start=$(date +%s%N)
    /usr/bin/time -v -o "$work/time" "$@" >>"$work/$name.shown" 2>/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000)) >>"$work/$name.wall"
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time" >>"$work/$name.rss"
}

ratio_line() { # <what> <baseline> <value> <unit>
    awk -v what="$1" -v b="$2" -v v="$3" -v unit="$4" -v goal="$goal" 'BEGIN {
        r = v / (b ? b : 1)
        printf "  %-22s minimal %8s %-3s lumapost %8s %-3s ratio %.2fx  (goal <= %.1fx: %s)\n",
               what, b, unit, v, unit, r, goal, (r <= goal) ? "met" : "NOT met" }'
}

# measure <platform label>: interleaved runs of both programs on the current QT_QPA_PLATFORM
measure() {
    local label=$1 minimal=("$build/bench/bench_minimal_label" --exit-when-shown)
    local app=("$build/lumapost" --launch-wait-ms 0 --exit-when-shown)
    local sandboxed=("$build/lumapost" --sandbox --launch-wait-ms 0 --exit-when-shown)
    rm -f "$work"/*.shown "$work"/*.wall "$work"/*.rss
    "${minimal[@]}" >/dev/null 2>&1 || true  # warm-up: file and font caches, the profile
    "${app[@]}" >/dev/null 2>&1 || true
    "${sandboxed[@]}" >/dev/null 2>&1 || true
    for _ in $(seq "$runs"); do
        once minimal "${minimal[@]}"
        once app "${app[@]}"
        once sandboxed "${sandboxed[@]}"
    done
    echo "start to the first screen, $label (median of $runs interleaved runs):"
    ratio_line "shown (in process)" "$(median <"$work/minimal.shown")" "$(median <"$work/app.shown")" ms
    ratio_line "wall" "$(median <"$work/minimal.wall")" "$(median <"$work/app.wall")" ms
    ratio_line "peak memory" "$(median <"$work/minimal.rss")" "$(median <"$work/app.rss")" kB
    echo "  with --sandbox:"
    ratio_line "shown (in process)" "$(median <"$work/minimal.shown")" "$(median <"$work/sandboxed.shown")" ms
    ratio_line "wall" "$(median <"$work/minimal.wall")" "$(median <"$work/sandboxed.wall")" ms
    ratio_line "peak memory" "$(median <"$work/minimal.rss")" "$(median <"$work/sandboxed.rss")" kB
}

QT_QPA_PLATFORM=offscreen measure offscreen

if command -v Xvfb >/dev/null; then
    display=
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
    done
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb measure "an X server (Xvfb)"
else
    echo "no Xvfb: the X server rows are skipped"
fi
