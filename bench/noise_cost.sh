#!/bin/sh
# A whole feedeff --noise run with its seven default elevations against
# the same run without --noise: the bundled dipole-disc feed from nec2c,
# a 3 m dish at 1296 MHz with its 208 mm disc, a 30 K receiver. Both are
# timed side by side, perf stat -r 50 each, in three alternating rounds;
# the best mean of each is printed with their ratio.
#
#   sh bench/noise_cost.sh
set -e
cd "$(dirname "$0")/.."
root="$(pwd)"
build="$root/build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVEROS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 8 --target feedeff >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
nec2c -i "$root/examples/nec2/dipole-disc.nec" -o disc.out >/dev/null

plain_run() {
    "$@" "$build/feedeff/feedeff" --nec2 disc.out --dish 3m --feed-dia 208mm
}
noise_run() {
    "$@" "$build/feedeff/feedeff" --nec2 disc.out --dish 3m --feed-dia 208mm --noise --t-rx 30
}
plain_run >/dev/null 2>&1 || { echo "feedeff failed" >&2; exit 1; }
noise_run 2>/dev/null | grep -q '^Best for G/T' || { echo "feedeff --noise failed" >&2; exit 1; }

. "$root/bench/timing.sh"
best_of_rounds 3 noise_run plain_run | awk '
    { t[$1] = $2; e[$1] = $3 }
    END {
        printf "feedeff --noise:  %.3f ms task-clock, %.3f ms elapsed (best mean of 3 x 50 runs)\n", t["noise_run"], e["noise_run"]
        printf "without --noise:  %.3f ms task-clock, %.3f ms elapsed\n", t["plain_run"], e["plain_run"]
        printf "ratio:            %.2f task-clock, %.2f elapsed\n",
            t["noise_run"] / t["plain_run"], e["noise_run"] / e["plain_run"] }'
