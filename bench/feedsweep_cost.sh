#!/bin/sh
# feedsweep on the bundled dipole-disc model, a 48-point sweep of the disc
# spacing: its wall time with -j 8 against -j 1 (perf stat, best of the
# rounds), and its own cost a point (everything but the engine) against the
# engine's: the CPU time of feedsweep's threads and that of the engines it
# waited for, read from /proc/PID/stat while the ended sweep is still a
# zombie, summed over the rounds.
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
echo "$one $eight" | awk '{
    printf "48 points, -j 1: %.0f ms wall, %.0f ms task-clock\n", $2, $1
    printf "48 points, -j 8: %.0f ms wall (%.3f of -j 1, %.2f times faster)\n", $4, $4 / $2, $2 / $4 }'

# Own and engine CPU seconds of -j 1 sweeps: utime + stime, cutime +
# cstime, counted in clock ticks; ten rounds for each of the rounds above
# keep the ticks' rounding small. Each round's figure, then all of them.
python3 - $((10 * rounds)) $sweep -j 1 <<'PY'
import os, subprocess, sys
rounds, cmd = int(sys.argv[1]), sys.argv[2:]
tick = os.sysconf("SC_CLK_TCK")
own = engine = 0.0
shares = []
for _ in range(rounds):
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL)
    os.waitid(os.P_PID, p.pid, os.WEXITED | os.WNOWAIT)
    fields = open("/proc/%d/stat" % p.pid).read().rsplit(")", 1)[1].split()
    o = (int(fields[11]) + int(fields[12])) / tick
    e = (int(fields[13]) + int(fields[14])) / tick
    own += o
    engine += e
    shares.append(100 * o / e)
    p.wait()
points = 48 * rounds
shares.sort()
print("feedsweep own cost: %.2f ms a point against %.2f ms of the engine: %.1f %%"
      " (%d rounds from %.1f to %.1f %%, median %.1f %%)"
      % (1000 * own / points, 1000 * engine / points, 100 * own / engine, rounds,
         shares[0], shares[-1], shares[len(shares) // 2]))
PY
