#!/bin/sh
# feedsweep on the bundled dipole-disc model, a 48-point sweep of the disc
# spacing, run with -j 1 and then with -j 8 in each round, so that a slow
# spell of the machine falls on both:
#   - the wall time of -j 8 against that of -j 1 in the same round;
#   - the -j 1 sweep's own cost a point (everything but the engine): the
#     CPU time of feedsweep's threads against that of the engines it
#     waited for, read from /proc/PID/stat while the ended sweep is still
#     a zombie (clock ticks, so summed over the rounds).
#   - the machine's own scaling: the same 48 decks through nec2c alone,
#     one at a time and 8 at once.
# Prints each round, then the median of the rounds and the sums.
#
#   sh bench/feedsweep_cost.sh [ROUNDS]    (default 10)
set -e
cd "$(dirname "$0")/.."
root="$(pwd)"
build="$root/build-bench"
rounds=${1:-10}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVEROS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 8 --target feedsweep >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
sed 's/-58/{-spacing}/g' "$root/examples/nec2/dipole-disc.nec" >model.nec
for s in $(seq 30 77); do
    sed "s/{-spacing}/-$s/g" model.nec >"bare-$s.nec"
done

python3 - "$rounds" "$build/feedsweep/feedsweep" model.nec --vary spacing=30:77:1 \
    --dish 20 --feed-dia 1 --quiet <<'PY'
import concurrent.futures, glob, os, subprocess, sys, time
rounds, cmd = int(sys.argv[1]), sys.argv[2:]
tick = os.sysconf("SC_CLK_TCK")
points = 48

def sweep(jobs):
    """Wall seconds, own and engine CPU seconds of one sweep."""
    start = time.perf_counter()
    p = subprocess.Popen(cmd + ["-j", str(jobs)], stdout=subprocess.DEVNULL)
    os.waitid(os.P_PID, p.pid, os.WEXITED | os.WNOWAIT)
    wall = time.perf_counter() - start
    fields = open("/proc/%d/stat" % p.pid).read().rsplit(")", 1)[1].split()
    p.wait()
    own = (int(fields[11]) + int(fields[12])) / tick
    engine = (int(fields[13]) + int(fields[14])) / tick
    return wall, own, engine

decks = sorted(glob.glob("bare-*.nec"))

def bare(jobs):
    """Wall seconds of nec2c alone on every deck, jobs at once."""
    run = lambda deck: subprocess.run(["nec2c", "-i", deck, "-o", deck + ".out"], check=True,
                                      stdout=subprocess.DEVNULL)
    start = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        list(pool.map(run, decks))
    return time.perf_counter() - start

ratios, shares, bare_ratios = [], [], []
own_sum = engine_sum = 0.0
for r in range(rounds):
    one, own, engine = sweep(1)
    eight = sweep(8)[0]
    bare_one, bare_eight = bare(1), bare(8)
    bare_ratios.append(bare_eight / bare_one)
    own_sum += own
    engine_sum += engine
    ratios.append(eight / one)
    shares.append(100 * own / engine)
    print("round %2d: -j 1 %4.0f ms, -j 8 %4.0f ms: %.3f (nec2c alone %4.0f, %4.0f ms: %.3f);"
          " own %.2f ms a point against %.2f: %.1f %%"
          % (r + 1, 1000 * one, 1000 * eight, eight / one, 1000 * bare_one, 1000 * bare_eight,
             bare_ratios[-1], 1000 * own / points, 1000 * engine / points, shares[-1]))
mid = lambda v: sorted(v)[len(v) // 2]
print("-j 8 against -j 1: median %.3f (%.3f to %.3f), limit 0.167; nec2c alone, 8 at once"
      " against one at a time: median %.3f (%.3f to %.3f)"
      % (mid(ratios), min(ratios), max(ratios), mid(bare_ratios), min(bare_ratios),
         max(bare_ratios)))
print("own cost against the engine's: median %.1f %% (%.1f to %.1f); all rounds: %.2f ms a point"
      " against %.2f ms, %.1f %%, limit 10 %%"
      % (mid(shares), min(shares), max(shares), 1000 * own_sum / (points * rounds),
         1000 * engine_sum / (points * rounds), 100 * own_sum / engine_sum))
PY
