#!/bin/sh
# What a whole talveros session costs against its own I/O. Records an E
# and a P report of the 181-point feed in bench/data (full angle 120,
# maximum shift 4), then counts the instructions of that run and of
# io_floor, which reads the same inputs and writes the same bytes, under
# callgrind. With --time it also times both side by side: rounds of 50
# runs each (perf stat -r 50), session and floor in turn, and gives the
# best mean of each.
#
#   sh bench/session_cost.sh [--time]
set -e
cd "$(dirname "$0")/.."
root="$(pwd)"
build="$root/build-bench"
data="$root/bench/data"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVEROS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 8 --target talveros io_floor >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir rec

# The session and the floor, each run through the command given, if any,
# with the answers on standard input.
session() {
    "$@" "$build/talveros" "$data/feed181-E.txt" "$data/feed181-H.txt" session-E.eps \
        < "$data/session-answers.txt"
}
floor() {
    "$@" "$build/bench/io_floor" "$data/feed181-E.txt" "$data/feed181-H.txt" \
        rec/console.txt rec/errors.txt rec/session-E.eps session-E.eps \
        rec/session-P.eps session-P.eps < "$data/session-answers.txt"
}
outputs="console.txt errors.txt session-E.eps session-P.eps"

session > console.txt 2> errors.txt
mv $outputs rec/
floor > console.txt 2> errors.txt
for f in $outputs; do
    cmp -s "$f" "rec/$f" || { echo "io_floor did not write the recorded $f" >&2; exit 1; }
done

# Instructions of one run, from callgrind's summary line.
count() {
    "$@" valgrind --tool=callgrind --callgrind-out-file=cg.out >/dev/null 2>&1
    sed -n 's/^summary: //p' cg.out
}
session_ir="$(count session)"
floor_ir="$(count floor)"
echo "talveros session: $session_ir instructions"
echo "io_floor:         $floor_ir instructions"
awk -v s="$session_ir" -v f="$floor_ir" 'BEGIN { printf "ratio:            %.2f\n", s / f }'

[ "$1" = "--time" ] || exit 0
. "$root/bench/timing.sh"
# A first round of each, not counted, warms the caches and shows that the
# runs make the whole session.
rm -f $outputs
timed session >/dev/null
grep -v '^%%CreationDate' rec/session-P.eps > want-P.eps
grep -v '^%%CreationDate' session-P.eps 2>/dev/null | cmp -s - want-P.eps ||
    { echo "the timed runs did not make the whole session" >&2; exit 1; }
timed floor >/dev/null

rounds=7
best_of_rounds "$rounds" session floor | awk -v rounds="$rounds" '
    { t[$1] = $2; e[$1] = $3 }
    END {
        printf "best mean of %d rounds of 50 runs each, taken in turn:\n", rounds
        printf "talveros session: %.3f ms task-clock, %.3f ms elapsed\n", t["session"], e["session"]
        printf "io_floor:         %.3f ms task-clock, %.3f ms elapsed\n", t["floor"], e["floor"]
        printf "ratio:            %.2f task-clock, %.2f elapsed\n",
            t["session"] / t["floor"], e["session"] / e["floor"]
    }'
