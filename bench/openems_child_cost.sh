#!/bin/sh
# What reading an openEMS file in a child process costs: feedeff on the
# bundled files, its instructions (callgrind, the parent and the reading
# child apart) and its task-clock (perf stat, best of rounds), beside
# feedeff --version and a pattern-file run, which load no HDF5. With
# BASE=path/to/feedeff, the same runs of that build side by side (one
# that reads HDF5 in its own process, say), with the ratios.
#
#   sh bench/openems_child_cost.sh            BASE=old/feedeff sh bench/...
set -e
cd "$(dirname "$0")/.."
root="$(pwd)"
build="$root/build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVEROS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 4 --target feedeff >/dev/null
. "$root/bench/timing.sh"
rounds="${ROUNDS:-5}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
data="$root/tests/data/openems"

# Instructions of one run: "TOTAL PARENT", the parent being the first
# process (the least pid) and the rest its reading children, which are
# the program started again and traced as it is.
instructions() {
    rm -f cg.*
    run_case "$1" "$2" valgrind --tool=callgrind --trace-children=yes --callgrind-out-file=cg.%p >/dev/null 2>&1 || true
    for f in $(ls cg.* | sort -t. -k2 -n); do
        awk '/^summary:/ { print $2 }' "$f"
    done | awk 'NR == 1 { first = $1 } { sum += $1 } END { print sum, first }'
}

cases="version pattern sphere band"
run_case() {
    program="$1"
    shift
    case "$1" in
    version) shift; "$@" "$program" --version ;;
    pattern) shift; "$@" "$program" "$root/examples/feed-E.txt" "$root/examples/feed-H.txt" --dish 20 ;;
    sphere) shift; "$@" "$program" "$data/waveguide-5deg.h5" --dish 20 ;;
    band) shift; "$@" "$program" --band --dish 30cm --fd 0.4 "$data/waveguide-3f.h5" ;;
    esac
}

echo "case         instructions (parent + children)   parent only   task-clock ms (best of $rounds rounds of 50)"
for c in $cases; do
    this() { run_case "$build/feedeff/feedeff" "$c" "$@"; }
    set -- $(instructions "$build/feedeff/feedeff" "$c")
    line="$(printf '%-12s %-34s %-13s' "$c" "$1" "$2")"
    if [ -n "$BASE" ]; then
        base() { run_case "$BASE" "$c" "$@"; }
        set -- $(instructions "$BASE" "$c")
        base_total="$1"
        set -- $(best_of_rounds "$rounds" this base | awk '{ print $2 }')
        echo "$line $1  (base: $base_total instructions, $2 ms)"
    else
        echo "$line $(best_of_rounds "$rounds" this this | awk 'NR == 1 { print $2 }')"
    fi
done
