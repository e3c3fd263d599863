#!/bin/sh
# What a whole talveros session costs against its own I/O: records an E
# and a P report of the 181-point feed in bench/data (full angle 120,
# maximum shift 4), then counts the instructions of that run and of
# io_floor, which reads the same inputs and writes the same bytes, under
# callgrind. With "--time" it also times both side by side (perf stat -r 50).
#
#   sh bench/session_cost.sh [--time]
set -e
cd "$(dirname "$0")/.."
root="$(pwd)"
build="$root/build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVEROS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 8 --target talveros io_floor >/dev/null

data="$root/bench/data"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

talveros() {
    "$build/talveros" "$data/feed181-E.txt" "$data/feed181-H.txt" session-E.eps \
        < "$data/session-answers.txt" > console.txt 2> errors.txt
}
floor() {
    "$build/bench/io_floor" "$data/feed181-E.txt" "$data/feed181-H.txt" \
        rec/console.txt rec/errors.txt rec/session-E.eps session-E.eps \
        rec/session-P.eps session-P.eps < "$data/session-answers.txt" > console.txt 2> errors.txt
}

mkdir rec
talveros
mv console.txt errors.txt session-E.eps session-P.eps rec/
floor
for f in console.txt errors.txt session-E.eps session-P.eps; do
    cmp -s "$f" "rec/$f" || { echo "io_floor did not write the recorded $f" >&2; exit 1; }
done

# Instructions of one run, from callgrind's summary line.
count() {
    valgrind --tool=callgrind --callgrind-out-file=cg.out "$@" \
        < "$data/session-answers.txt" > console.txt 2>/dev/null
    sed -n 's/^summary: //p' cg.out
}
program_ir="$(count "$build/talveros" "$data/feed181-E.txt" "$data/feed181-H.txt" session-E.eps)"
floor_ir="$(count "$build/bench/io_floor" "$data/feed181-E.txt" "$data/feed181-H.txt" \
    rec/console.txt rec/errors.txt rec/session-E.eps session-E.eps \
    rec/session-P.eps session-P.eps)"
echo "talveros session: $program_ir instructions"
echo "io_floor:         $floor_ir instructions"
awk -v p="$program_ir" -v f="$floor_ir" 'BEGIN { printf "ratio:            %.2f\n", p / f }'

[ "$1" = "--time" ] || exit 0
# Mean task-clock and elapsed time of 50 runs of each, one after the other.
# Before every run the answers on standard input are rewound (the runs
# share perf's standard input); that step is not measured.
rewind='python3 -c "import os; os.lseek(0, 0, os.SEEK_SET)"'
timed() {
    perf stat -r 50 -e task-clock --pre "$rewind" "$@" < "$data/session-answers.txt" \
        2>&1 >/dev/null | awk '/task-clock/ { t = $1 } /time elapsed/ { e = $1 * 1000 }
                               END { print t, e }'
}
program_t="$(timed "$build/talveros" "$data/feed181-E.txt" "$data/feed181-H.txt" session-E.eps)"
cmp -s console.txt rec/console.txt || { echo "timed runs did not read every answer" >&2; exit 1; }
floor_t="$(timed "$build/bench/io_floor" "$data/feed181-E.txt" "$data/feed181-H.txt" \
    rec/console.txt rec/errors.txt rec/session-E.eps session-E.eps \
    rec/session-P.eps session-P.eps)"
echo "$program_t $floor_t" | awk '{
    printf "talveros session: %.3f ms task-clock, %.3f ms elapsed (mean of 50)\n", $1, $2
    printf "io_floor:         %.3f ms task-clock, %.3f ms elapsed\n", $3, $4
    printf "ratio:            %.2f task-clock, %.2f elapsed\n", $1 / $3, $2 / $4 }'
