#!/bin/sh
# A whole feedeff --plot run against a talveros E session on the same
# files: the bundled dipole-disc feed cut by nec2cuts, dish 20, feed 1.
# Both are timed side by side, perf stat -r 50 each, in three alternating
# rounds; the best mean of each is printed with their ratio.
#
#   sh bench/feedeff_cost.sh
set -e
cd "$(dirname "$0")/.."
root="$(pwd)"
build="$root/build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVEROS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 8 --target talveros nec2cuts feedeff >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
nec2c -i "$root/examples/nec2/dipole-disc.nec" -o disc.out >/dev/null
"$build/nec2cuts/nec2cuts" disc.out E.txt H.txt >/dev/null
printf 'N\n20\n1\nE\nDipole disc\nY\n-0.11\nQ\n' >answers.txt

feedeff_run() {
    "$@" "$build/feedeff/feedeff" --nec2-phase --dish 20 --feed-dia 1 --plot plot.eps E.txt H.txt
}
talveros_run() {
    "$@" "$build/talveros" E.txt H.txt report.eps <answers.txt
}
feedeff_run >/dev/null 2>&1 && [ -s plot.eps ] || { echo "feedeff did not write its plot" >&2; exit 1; }
talveros_run >/dev/null 2>&1 && [ -s report.eps ] || { echo "talveros did not write its report" >&2; exit 1; }

. "$root/bench/timing.sh"
best_of_rounds 3 feedeff_run talveros_run | awk '
    { t[$1] = $2; e[$1] = $3 }
    END {
        printf "feedeff --plot:   %.3f ms task-clock, %.3f ms elapsed (best mean of 3 x 50 runs)\n", t["feedeff_run"], e["feedeff_run"]
        printf "talveros E:       %.3f ms task-clock, %.3f ms elapsed\n", t["talveros_run"], e["talveros_run"]
        printf "ratio:            %.2f task-clock, %.2f elapsed\n",
            t["feedeff_run"] / t["talveros_run"], e["feedeff_run"] / e["talveros_run"] }'
