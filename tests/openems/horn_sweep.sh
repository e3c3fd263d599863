#!/bin/sh
# Sweeps the bundled conical horn over four points at a coarse mesh with
# openEMS on every core, checks each row against feedeff run by hand on
# the point's nf2ff file, and, when a Slurm cluster answers (SLURM_CONF;
# scripts/slurm_cluster.sh starts one), runs the same sweep as a job array
# and asserts the same rows. Needs the build in build/ (FEEDSWEEP and
# FEEDEFF override). A few minutes.
set -e
cd "$(dirname "$0")/../.."
root=$(pwd)
feedsweep="${FEEDSWEEP:-$root/build/feedsweep/feedsweep}"
feedeff="${FEEDEFF:-$root/build/feedeff/feedeff}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sweep="--engine openems $root/examples/openems/conical-horn.py --vary aperture=40,56 --vary flare=30,50 --vary mesh=8 --format csv --quiet"

# shellcheck disable=SC2086
"$feedsweep" $sweep -j 4 --keep "$work/local" >"$work/local.csv"
# Each row against feedeff by hand on the point's file: the sweep's
# columns that feedeff's CSV has, by name.
n=0
for dir in "$work"/local/point-*; do
    n=$((n + 1))
    "$feedeff" --format csv "$dir/nf2ff.h5" >"$work/hand.csv"
    best=$("$feedeff" --format json "$dir/nf2ff.h5" | /usr/bin/python3 -c '
import json, sys
best = json.load(sys.stdin)["best"]
print(",".join("" if best[k] is None else repr(best[k]) for k in ("half_angle", "f_over_d", "aperture", "phase_center")))')
    row=$(awk -F, -v n=$((n + 1)) 'NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i }
        NR == n { print $c["half_angle"] "," $c["f_over_d"] "," $c["aperture"] "," $c["phase_center"] }' "$work/local.csv")
    same=$(/usr/bin/python3 -c 'import sys; a = [float(x) for x in sys.argv[1].split(",")]; b = [float(x) for x in sys.argv[2].split(",")]; print(a == b)' "$best" "$row")
    if [ "$same" != True ]; then
        echo "horn sweep: point $n gives $row, feedeff by hand $best" >&2
        exit 1
    fi
done
[ "$n" -eq 4 ] || { echo "horn sweep: $n points, not 4" >&2; cat "$work/local.csv" >&2; exit 1; }
echo "horn sweep: the 4 rows of the local sweep are feedeff's of their nf2ff files"
cat "$work/local.csv"

if [ -z "${SLURM_CONF:-}" ] || ! sinfo -h >/dev/null 2>&1; then
    echo "horn sweep: SKIPPED the Slurm run: no cluster answers (SLURM_CONF unset or sinfo fails;"
    echo "            scripts/slurm_cluster.sh start DIR starts one on this machine)"
    exit 0
fi
# shellcheck disable=SC2086
"$feedsweep" $sweep --slurm --workdir "$work" --slurm-opts "-c 4" >"$work/slurm.csv"
if ! cmp -s "$work/local.csv" "$work/slurm.csv"; then
    echo "horn sweep: the Slurm rows differ from the local ones" >&2
    diff "$work/local.csv" "$work/slurm.csv" >&2 || true
    exit 1
fi
echo "horn sweep: the Slurm job array gives the same rows"
