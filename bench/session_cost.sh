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
# Mean task-clock and elapsed milliseconds of 50 runs. The runs share
# perf's standard input, so the answers are rewound before each run, by a
# step that is not measured.
rewind='python3 -c "import os; os.lseek(0, 0, os.SEEK_SET)"'
timed() {
    "$@" perf stat -r 50 -e task-clock --pre "$rewind" 2>&1 >/dev/null |
        awk '/task-clock/ { t = $1 } /time elapsed/ { e = $1 * 1000 } END { print t, e }'
}
# A first round of each, not counted, warms the caches and shows that the
# runs make the whole session.
rm -f $outputs
timed session >/dev/null
grep -v '^%%CreationDate' rec/session-P.eps > want-P.eps
grep -v '^%%CreationDate' session-P.eps 2>/dev/null | cmp -s - want-P.eps ||
    { echo "the timed runs did not make the whole session" >&2; exit 1; }
timed floor >/dev/null

# The two take turns, so that a slow spell of the machine falls on both;
# each keeps its best mean of the rounds.
rounds=7
: > times.txt
round=1
while [ "$round" -le "$rounds" ]; do
    echo "session $(timed session)" >> times.txt
    echo "floor $(timed floor)" >> times.txt
    round=$((round + 1))
done
awk -v rounds="$rounds" '
    {
        if (!(($1, 2) in min) || $2 < min[$1, 2]) min[$1, 2] = $2
        if (!(($1, 3) in min) || $3 < min[$1, 3]) min[$1, 3] = $3
    }
    END {
        printf "best mean of %d rounds of 50 runs each, taken in turn:\n", rounds
        printf "talveros session: %.3f ms task-clock, %.3f ms elapsed\n", min["session", 2], min["session", 3]
        printf "io_floor:         %.3f ms task-clock, %.3f ms elapsed\n", min["floor", 2], min["floor", 3]
        printf "ratio:            %.2f task-clock, %.2f elapsed\n",
            min["session", 2] / min["floor", 2], min["session", 3] / min["floor", 3]
    }' times.txt
