#!/bin/bash
# Two builds side by side: the figures the engine's speed is judged by.
#   bench/compare.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR
# Each build dir holds a Release build (lancafe and bench/). Run from the
# repository's root on an idle machine; every time is the best of three.
set -euo pipefail
if [ $# -ne 2 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
    echo "usage: $0 BEFORE_BUILD_DIR AFTER_BUILD_DIR (Release builds; run from the repository's root)" >&2
    exit 2
fi
for dir in "$1" "$2"; do
    if [ ! -x "$dir/lancafe" ]; then
        echo "$0: $dir/lancafe: no such program (build it with: make build BUILD=$dir TYPE=Release)" >&2
        exit 2
    fi
done
if [ ! -f assets/scenes/cafe.json ]; then
    echo "$0: run from the repository's root (assets/scenes/cafe.json not found here)" >&2
    exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lancafe-compare.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

BOUGHT=(--set ComputerCount=10 --set LandCount=2 --set AutoCashier=1 --set Tutorial=1 --set CashierTutorial=1
        --set FirstCustomerTutorial=1 --set LandPlusTutorial=1)
HELPERS=(--set HelperCount=3 --set AutoHelper=1)

# Best wall time of three runs of lancafe, in seconds.
best_of_three() {
    local program=$1 best="" t
    shift
    for _ in 1 2 3; do
        rm -f "$scratch/save.db"
        t=$( { /usr/bin/time -f "%e" "$program" --headless --quiet --save "$scratch/save.db" "$@" >/dev/null; } 2>&1 | tail -1)
        if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
    done
    echo "$best"
}

counter() {  # counter PROGRAM BENCHMARK NAME: a user counter of one benchmark's line
    "$1" 2>/dev/null | grep "^$2/" | grep -o "$3=[0-9.e+-]*[a-z]*" | head -1 | cut -d= -f2
}

row() { printf '%-46s %16s %16s\n' "$1" "$2" "$3"; }

row "" "before" "after"
for label in "fully bought cafe, hour (s)" "idle cafe (nobody walks), hour (s)"; do
    extra=()
    [ "$label" = "fully bought cafe, hour (s)" ] && extra=("${HELPERS[@]}")
    a=$(best_of_three "$1/lancafe" --seconds 3600 "${BOUGHT[@]}" "${extra[@]}")
    b=$(best_of_three "$2/lancafe" --seconds 3600 "${BOUGHT[@]}" "${extra[@]}")
    row "$label" "$a ($(awk "BEGIN{printf \"%.0fx\", 3600/$a}"))" "$b ($(awk "BEGIN{printf \"%.0fx\", 3600/$b}"))"
done
for figure in "bench_cafe_sim BM_PhysicsAndNavigationFrame median_us" \
              "bench_steady_alloc BM_FullCafeSteadyFrames allocations_per_frame" \
              "bench_steady_alloc BM_CustomerComesAndGoes allocations_per_cycle" \
              "bench_steady_alloc BM_BanknoteComesAndGoes allocations_per_cycle"; do
    read -r program benchmark name <<<"$figure"
    a=-; b=-
    [ -x "$1/bench/$program" ] && a=$(counter "$1/bench/$program" "$benchmark" "$name")
    [ -x "$2/bench/$program" ] && b=$(counter "$2/bench/$program" "$benchmark" "$name")
    row "$benchmark $name" "${a:--}" "${b:--}"
done

# The busy cafe's frame and the autoplay game, from one run of each build's
# bench_full_cafe (a build older than that program shows dashes).
for side in 1 2; do
    dir=${!side}
    : >"$scratch/full$side.txt"
    [ -x "$dir/bench/bench_full_cafe" ] && "$dir/bench/bench_full_cafe" >"$scratch/full$side.txt" 2>/dev/null
done
from() { grep "^$2/" "$scratch/full$1.txt" | grep -o "$3=[0-9.e+-]*[a-z]*" | head -1 | cut -d= -f2; }
for figure in "BM_BusyFullCafeHour median_us" "BM_BusyFullCafeHour p99_us" "BM_BusyFullCafeHour max_us" \
              "BM_BusyFullCafeHour cpu_x" "BM_AutoplayGame max_frame_ms" "BM_AutoplayGame rebuild_frames" \
              "BM_AutoplayGame ms_per_rebuild" "BM_AutoplayGame cpu_x"; do
    read -r benchmark name <<<"$figure"
    a=$(from 1 "$benchmark" "$name"); b=$(from 2 "$benchmark" "$name")
    row "$benchmark $name" "${a:--}" "${b:--}"
done
for side in 1 2; do
    if grep -q "^whole frame" "$scratch/full$side.txt"; then
        echo
        echo "busy cafe by part, ${!side}:"
        sed -n '/^part /,/^times real time/p' "$scratch/full$side.txt"
    fi
done
