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
