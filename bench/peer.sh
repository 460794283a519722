#!/bin/bash
# The peer workload in both engines, run in turns on one core, and the ratio
# of their frames a second: ours (BUILD/bench/bench_peer) over Godot 3.2's
# (bench/peer/godot on the godot3-server run-time).
#   bench/peer.sh BUILD_DIR
# Environment: CORE (the core both run on, 2), RUNS (runs of each, 3),
# FRAMES (physics frames timed in each run, 3000).
set -euo pipefail
usage="usage: $0 BUILD_DIR (a Release build holding bench/bench_peer; run from the repository's root)"
if [ $# -ne 1 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
    echo "$usage" >&2
    exit 2
fi
build=$1
core=${CORE:-2}
runs=${RUNS:-3}
frames=${FRAMES:-3000}
project=bench/peer/godot
if [ ! -x "$build/bench/bench_peer" ]; then
    echo "$0: $build/bench/bench_peer: no such program (build it with: make build BUILD=$build TYPE=Release)" >&2
    exit 2
fi
if [ ! -f "$project/project.godot" ]; then
    echo "$0: run from the repository's root ($project/project.godot not found here)" >&2
    exit 2
fi
godot=$(command -v godot3-server || true)
if [ -z "$godot" ]; then
    echo "$0: godot3-server not found: the peer engine is Debian's headless Godot 3.2 run-time;" >&2
    echo "install it with: apt-get install -y godot3-server" >&2
    exit 2
fi

# One run of ours: "frames_per_s entries exits" from the benchmark's CSV line.
ours() {
    PEER_FRAMES=$frames taskset -c "$core" "$build/bench/bench_peer" --benchmark_format=csv 2>/dev/null |
        awk -F, '/^name,/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i }; next }
                 /^"?BM_PeerWorkload/ { print $col["frames_per_s"], $col["entries"], $col["exits"] }'
}

# One run of Godot's, the same three figures from its one line.
theirs() {
    taskset -c "$core" "$godot" --path "$project" --fixed-fps 60 --frames="$frames" 2>/dev/null |
        awk '/^godot / { for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
                         print v["frames_per_s"], v["entries"], v["exits"] }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours_fps=() godot_fps=()
printf '%-6s %14s %9s %9s   %14s %9s %9s\n' "run" "ours frames/s" "entries" "exits" "Godot frames/s" "entries" "exits"
for ((run = 1; run <= runs; run++)); do
    read -r of oe ox < <(ours)
    read -r gf ge gx < <(theirs)
    if [ -z "${of:-}" ] || [ -z "${gf:-}" ]; then
        echo "$0: run $run printed no figures (ours: '${of:-}', Godot: '${gf:-}')" >&2
        exit 1
    fi
    ours_fps+=("$of") godot_fps+=("$gf")
    printf '%-6s %14.0f %9s %9s   %14.0f %9s %9s\n' "$run" "$of" "$oe" "$ox" "$gf" "$ge" "$gx"
done
om=$(printf '%s\n' "${ours_fps[@]}" | median)
gm=$(printf '%s\n' "${godot_fps[@]}" | median)
printf '%-6s %14.0f %9s %9s   %14.0f\n' "median" "$om" "" "" "$gm"
awk -v o="$om" -v g="$gm" -v n="$frames" -v c="$core" \
    'BEGIN { printf "ratio (ours / Godot, median frames a second, %d frames, core %d): %.2fx\n", n, c, o / g }'
