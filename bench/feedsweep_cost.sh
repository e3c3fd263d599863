#!/bin/sh
# feedsweep on the bundled dipole-disc model, a 48-point sweep of the disc
# spacing: its wall time with -j 8 against -j 1, and its own cost a point
# (everything but the engine): the task-clock of the -j 1 sweep less that
# of the same 48 nec2c runs started one after another by xargs.
#
#   sh bench/feedsweep_cost.sh [ROUNDS]
set -e
cd "$(dirname "$0")/.."
root="$(pwd)"
build="$root/build-bench"
rounds=${1:-3}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVEROS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 8 --target feedsweep >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
sed 's/-58/{-spacing}/g' "$root/examples/nec2/dipole-disc.nec" >model.nec
sweep="$build/feedsweep/feedsweep model.nec --vary spacing=30:77:1 --dish 20 --feed-dia 1 --quiet"
$sweep -j 1 --keep kept >/dev/null
[ "$(ls kept | wc -l)" -eq 48 ] || { echo "not 48 points" >&2; exit 1; }
for d in kept/point-*; do echo "-i $d/model.nec -o $work/engine.out"; done >runs.txt

# perf stat's task-clock (ms) and elapsed (ms) of the command, best of the rounds.
best() {
    r=1
    while [ "$r" -le "$rounds" ]; do
        perf stat -e task-clock "$@" 2>&1 >/dev/null |
            awk '/task-clock/ { t = $1 } /time elapsed/ { e = $1 * 1000 } END { print t, e }'
        r=$((r + 1))
    done | sort -n -k 2 | head -n 1
}
one=$(best $sweep -j 1)
eight=$(best $sweep -j 8)
engines=$(best xargs -a runs.txt -L 1 nec2c)
echo "$one $eight $engines" | awk '{
    printf "48 points, -j 1: %.0f ms wall, %.0f ms task-clock\n", $2, $1
    printf "48 points, -j 8: %.0f ms wall (%.3f of -j 1, %.2f times faster)\n", $4, $4 / $2, $2 / $4
    printf "the 48 nec2c runs alone: %.0f ms task-clock\n", $5
    printf "feedsweep own cost: %.2f ms a point against %.2f ms of the engine: %.1f %%\n",
        ($1 - $5) / 48, $5 / 48, 100 * ($1 - $5) / $5 }'
