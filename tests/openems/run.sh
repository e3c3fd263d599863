#!/bin/sh
# Simulates the open-ended circular waveguide with openEMS, then checks
# feedeff's rows of its near-to-far-field file, and of the GRASP cut
# feedeff writes of it, against the checker's own integration. Needs the
# build in build/ (FEEDEFF overrides). Run once per CI run; about a
# minute.
set -e
cd "$(dirname "$0")/../.."
feedeff="${FEEDEFF:-build/feedeff/feedeff}"
mode="${1:-full}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tests/openems/waveguide.py "$work/waveguide.h5" 1 5 "$work/sim" '' \
    "$work/uneven.h5" >"$work/sim.log" 2>&1 ||
    { tail -n 20 "$work/sim.log" >&2; exit 1; }
/usr/bin/python3 tests/openems/check_feedeff.py "$feedeff" "$work/waveguide.h5" "$mode"
# The cut file feedeff writes of it gives the same rows.
"$feedeff" --write-cut "$work/waveguide.cut" "$work/waveguide.h5" >/dev/null
"$feedeff" --format csv "$work/waveguide.h5" >"$work/h5.csv"
# A cut file names no frequency: the openEMS file's is given.
freq=$(awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "frequency_mhz") c = i } NR == 2 { print $c }' "$work/h5.csv")
"$feedeff" --format csv --freq "$freq" "$work/waveguide.cut" >"$work/cut.csv"
cmp "$work/h5.csv" "$work/cut.csv" || { echo "openems: the cut file's rows differ" >&2; exit 1; }
echo "openems: the cut file written by feedeff gives the same rows"
# The same run's far field on uneven theta and phi gives the even grid's
# rows within 1e-4 (three units of the last digit where it has fewer); the
# cross-polar peak, the largest over phi and theta between the grid's
# theta, within 0.1 dB (even grids of 1 and 5 degrees differ by 0.03).
for mode in "" "--offset --dish 0.3m --focal 0.18m --clearance 0.03m"; do
    "$feedeff" --format csv $mode "$work/waveguide.h5" >"$work/even.csv"
    "$feedeff" --format csv $mode "$work/uneven.h5" >"$work/uneven.csv"
    paste -d '\n' "$work/even.csv" "$work/uneven.csv" | awk -F, '
        NR == 1 { for (i = 1; i <= NF; i++) key[i] = $i }
        NR % 2 == 1 { n = split($0, want, ","); next }
        {
            if (NF != n) { bad = 1; next }
            for (i = 1; i <= NF; i++) {
                if (want[i] == $i) continue
                d = index(want[i], ".") ? length(want[i]) - index(want[i], ".") : 0
                tol = 3 * 10 ^ -d; if (tol < 1e-4) tol = 1e-4
                if (key[i] == "cross_pol_db") tol = 0.1
                diff = want[i] - $i; if (diff < 0) diff = -diff
                if (want[i] !~ /^-?[0-9.]+$/ || diff > tol) {
                    print "openems: uneven grid: " key[i] " " want[i] " against " $i > "/dev/stderr"
                    bad = 1
                }
            }
        }
        END { exit bad }' || { echo "openems: the uneven grid's rows differ ($mode)" >&2; exit 1; }
done
echo "openems: the uneven grid of the same run gives the even grid's rows"
