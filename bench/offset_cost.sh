#!/bin/sh
# A whole feedeff --offset --beam --plot run against a prime-focus
# feedeff --plot run on the same files: the bundled dipole-disc feed cut by
# nec2cuts, in the 10 GHz satellite dish of the README (800 by 880 mm, 65
# mm deep, the feed taken at 10 GHz). Both are timed side by side, perf
# stat -r 50 each, in three alternating rounds; the best mean of each is
# printed with their ratio.
#
#   sh bench/offset_cost.sh
set -e
cd "$(dirname "$0")/.."
root="$(pwd)"
build="$root/build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVEROS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 8 --target nec2cuts feedeff >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
nec2c -i "$root/examples/nec2/dipole-disc.nec" -o disc.out >/dev/null
"$build/nec2cuts/nec2cuts" disc.out E.txt H.txt >/dev/null

offset_run() {
    "$@" "$build/feedeff/feedeff" --nec2-phase --freq 10000 --offset \
        --measured 800mm,880mm,65mm --beam --plot offset.eps E.txt H.txt
}
prime_run() {
    "$@" "$build/feedeff/feedeff" --nec2-phase --dish 20 --feed-dia 1 --plot prime.eps E.txt H.txt
}
offset_run >/dev/null 2>&1 && [ -s offset.eps ] && [ -s offset-beam.eps ] ||
    { echo "feedeff --offset did not write its pages" >&2; exit 1; }
prime_run >/dev/null 2>&1 && [ -s prime.eps ] || { echo "feedeff did not write its plot" >&2; exit 1; }

. "$root/bench/timing.sh"
best_of_rounds 3 offset_run prime_run | awk '
    { t[$1] = $2; e[$1] = $3 }
    END {
        printf "feedeff --offset --beam --plot: %.3f ms task-clock, %.3f ms elapsed (best mean of 3 x 50 runs)\n", t["offset_run"], e["offset_run"]
        printf "feedeff --plot (prime focus):   %.3f ms task-clock, %.3f ms elapsed\n", t["prime_run"], e["prime_run"]
        printf "ratio:                          %.2f task-clock, %.2f elapsed\n",
            t["offset_run"] / t["prime_run"], e["offset_run"] / e["prime_run"] }'
