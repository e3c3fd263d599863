#!/bin/sh
# Simulates the open-ended circular waveguide with openEMS, then checks
# feedeff's rows of its near-to-far-field file, and of the GRASP cut
# feedeff writes of it, against the checker's own integration. Needs the
# build in build/ (FEEDEFF overrides). Run once per CI run; about a
# minute.
set -e
cd "$(dirname "$0")/../.."
feedeff="${FEEDEFF:-build/feedeff/feedeff}"
mode="${1:-two-cut}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tests/openems/waveguide.py "$work/waveguide.h5" 1 5 "$work/sim" >"$work/sim.log" 2>&1 ||
    { tail -n 20 "$work/sim.log" >&2; exit 1; }
/usr/bin/python3 tests/openems/check_feedeff.py "$feedeff" "$work/waveguide.h5" "$mode"
# The cut file feedeff writes of it gives the same rows.
"$feedeff" --write-cut "$work/waveguide.cut" "$work/waveguide.h5" >/dev/null
"$feedeff" --format csv "$work/waveguide.h5" >"$work/h5.csv"
"$feedeff" --format csv "$work/waveguide.cut" >"$work/cut.csv"
cmp "$work/h5.csv" "$work/cut.csv" || { echo "openems: the cut file's rows differ" >&2; exit 1; }
echo "openems: the cut file written by feedeff gives the same rows"
