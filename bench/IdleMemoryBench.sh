#!/usr/bin/env bash
# Idle memory after the teacher logs in, under an X server (Xvfb): the app (bench_idle_login:
# the program's own start-up, the seed teacher typed into the login screen, against the
# sandbox in a process of its own) against the minimal one-label program, each left idle for
# the same time after its first screen, then its resident memory read. The two run in turns
# (interleaved); prints the medians, the ratio and the goal (2x).
#   bench/IdleMemoryBench.sh [build-dir] [runs] [idle-ms]     (defaults: build, 7, 3000)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-7}
idle=${3:-3000}
goal=2.0

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target bench_idle_login bench_minimal_label lumapost-sandbox >/dev/null
command -v Xvfb >/dev/null || { echo "needs Xvfb"; exit 1; }

work=$(mktemp -d)
xvfb_pid= sandbox_pid=
cleanup() {
    if [ -n "$sandbox_pid" ]; then kill "$sandbox_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

display=
for n in $(seq 141 190); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb

"$build/lumapost-sandbox" --gate-port 0 --work-port 0 >"$work/sandbox.out" 2>/dev/null &
sandbox_pid=$!
for _ in $(seq 100); do grep -q '^gate ' "$work/sandbox.out" 2>/dev/null && break; sleep 0.05; done
LUMAPOST_GATE=$(awk '/^gate / { print $2 }' "$work/sandbox.out")
export LUMAPOST_GATE

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: >"$work/minimal"; : >"$work/app"
for _ in $(seq "$runs"); do
    "$build/bench/bench_minimal_label" --idle-rss-ms "$idle" >>"$work/minimal"
    "$build/bench/bench_idle_login" --idle-ms "$idle" >>"$work/app"
done
awk -v b="$(median <"$work/minimal")" -v v="$(median <"$work/app")" -v goal="$goal" \
    -v runs="$runs" -v idle="$idle" 'BEGIN {
    r = v / b
    printf "idle memory after the teacher logs in, X server (median of %d interleaved runs, %d ms idle):\n", runs, idle
    printf "  minimal %8d kB   lumapost %8d kB   ratio %.2fx  (goal <= %.1fx: %s)\n",
           b, v, r, goal, (r <= goal) ? "met" : "NOT met" }'
