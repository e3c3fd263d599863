#!/bin/sh
# A feedeff run with --struts against the same run without: the bundled
# dipole-disc model through nec2c, on a 3 m dish with a quadripod of 25 mm
# legs to the rim, every default row and the best f/D's search. Both are
# timed side by side, perf stat -r 50 each, in three alternating rounds;
# the best mean of each is printed with their ratio.
#
#   sh bench/struts_cost.sh
set -e
cd "$(dirname "$0")/.."
root="$(pwd)"
build="$root/build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVEROS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 4 --target feedeff >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
nec2c -i "$root/examples/nec2/dipole-disc.nec" -o disc.out >/dev/null

struts_run() {
    "$@" "$build/feedeff/feedeff" --nec2 disc.out --dish 3m --feed-dia 208mm --struts 4,25mm
}
plain_run() {
    "$@" "$build/feedeff/feedeff" --nec2 disc.out --dish 3m --feed-dia 208mm
}
struts_run >/dev/null 2>&1 || { echo "feedeff --struts failed" >&2; exit 1; }
plain_run >/dev/null 2>&1 || { echo "feedeff failed" >&2; exit 1; }

. "$root/bench/timing.sh"
best_of_rounds 3 struts_run plain_run | awk '
    { t[$1] = $2; e[$1] = $3 }
    END {
        printf "feedeff --struts 4,25mm: %.3f ms task-clock, %.3f ms elapsed (best mean of 3 x 50 runs)\n", t["struts_run"], e["struts_run"]
        printf "feedeff without:         %.3f ms task-clock, %.3f ms elapsed\n", t["plain_run"], e["plain_run"]
        printf "ratio:                   %.2f task-clock, %.2f elapsed\n",
            t["struts_run"] / t["plain_run"], e["struts_run"] / e["plain_run"] }'
