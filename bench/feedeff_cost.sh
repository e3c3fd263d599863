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

# Mean task-clock and elapsed milliseconds of 50 runs; talveros' answers
# are rewound before each run, by a step that is not measured.
rewind='python3 -c "import os; os.lseek(0, 0, os.SEEK_SET)"'
timed() {
    "$@" perf stat -r 50 -e task-clock --pre "$rewind" 2>&1 >/dev/null |
        awk '/task-clock/ { t = $1 } /time elapsed/ { e = $1 * 1000 } END { print t, e }'
}
for round in 1 2 3; do
    echo "f $(timed feedeff_run)"
    echo "t $(timed talveros_run)"
done | awk '
    function best(k, t, e) { if (!(k in bt) || e < be[k]) { bt[k] = t; be[k] = e } }
    { best($1, $2, $3) }
    END {
        printf "feedeff --plot:   %.3f ms task-clock, %.3f ms elapsed (best mean of 3 x 50 runs)\n", bt["f"], be["f"]
        printf "talveros E:       %.3f ms task-clock, %.3f ms elapsed\n", bt["t"], be["t"]
        printf "ratio:            %.2f task-clock, %.2f elapsed\n", bt["f"] / bt["t"], be["f"] / be["t"] }'
