#!/bin/sh
# What feedeff costs against one pass over its input, for each kind of
# field file: the bundled dipole-disc feed as a pattern-file pair, a NEC-2
# output of two cuts and of the whole sphere (181 x 72 and 181 x 360), and
# the 181 x 360 sphere as an openEMS file, a plain grid, a GRASP cut and a
# GRASP grid.
# io_floor reads the same file and writes feedeff's recorded output.
#
# Each round times every run with perf stat -r RUNS and gives the ratio of
# feedeff to its floor within the round; the median and the spread of the
# rounds follow. Instructions are callgrind's count of one run of each.
# The cost of loading HDF5's library alone (bench/hdf5_load) follows, and
# the openEMS ratios without it. Then, as whole processes, each 1 x 1
# degree sphere against its own two cuts (phi = 0 and 90, the same format,
# read the same way), and the peak memory of each run against the file's
# size.
#
#   sh bench/read_cost.sh [ROUNDS [RUNS]]    (default 7 rounds of 20 runs)
#
# FEEDEFF=path measures that feedeff instead of this tree's (a build
# without HDF5, say); an input kind it cannot read is left out, with its
# message.
set -e
cd "$(dirname "$0")/.."
root="$(pwd)"
rounds="${1:-7}"
runs="${2:-20}"
build="$root/build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVEROS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 4 --target feedeff nec2cuts io_floor >/dev/null
# Only where HDF5 was found.
cmake --build "$build" -j 4 --target hdf5_load >/dev/null 2>&1 || true
feedeff="${FEEDEFF:-$build/feedeff/feedeff}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# The inputs: the model's two cuts and its sphere at 5 and 1 degree steps.
model="$root/examples/nec2/dipole-disc.nec"
nec2c -i "$model" -o nec2-cuts.out >/dev/null
sed 's/^RP 0 181 1 1000 0 0 1 0$/RP 0 181 72 1000 0 0 1 5/; /^RP 0 181 1 1000 0 90 1 0$/d' \
    "$model" >sphere72.nec
sed 's/^RP 0 181 1 1000 0 0 1 0$/RP 0 181 360 1000 0 0 1 1/; /^RP 0 181 1 1000 0 90 1 0$/d' \
    "$model" >sphere360.nec
nec2c -i sphere72.nec -o nec2-sphere72.out >/dev/null
nec2c -i sphere360.nec -o nec2-sphere360.out >/dev/null
"$build/nec2cuts/nec2cuts" nec2-cuts.out E.txt H.txt >/dev/null

# The table's rows as a plain grid: theta phi |E_theta| phase |E_phi| phase.
grid_of() {
    awk -v two="$2" '
        /RADIATION PATTERNS/ { table = 1; next }
        table == 1 && $1 == "DEGREES" { table = 2; next }
        table == 2 && NF == 0 { exit }
        table == 2 {
            n = NF == 12 ? 9 : 8
            if (two == "" || $2 == "0.00" || $2 == "90.00")
                print $1, $2, $n, $(n + 1), $(n + 2), $(n + 3)
        }' "$1"
}
grid_of nec2-sphere360.out >grid-sphere360.txt
grid_of nec2-sphere360.out two >grid-cuts.txt

# The grids as openEMS nf2ff files (radians, [phi][theta]), GRASP cuts and
# GRASP grids.
/usr/bin/python3 - <<'EOF'
import h5py
import numpy as np

def convert(name):
    rows = np.loadtxt(name + '.txt')
    theta = np.unique(rows[:, 0])
    phi = np.unique(rows[:, 1])
    nt, np_ = len(theta), len(phi)
    order = np.lexsort((rows[:, 0], rows[:, 1]))
    r = rows[order]
    et = (r[:, 2] * np.exp(1j * np.radians(r[:, 3]))).reshape(np_, nt)
    ep = (r[:, 4] * np.exp(1j * np.radians(r[:, 5]))).reshape(np_, nt)
    with h5py.File(name.replace('grid', 'openems') + '.h5', 'w') as f:
        f['/Mesh/theta'] = np.radians(theta)
        f['/Mesh/phi'] = np.radians(phi)
        g = f.create_group('/nf2ff')
        g.attrs['Frequency'] = np.array([1296e6])
        for c, v in (('E_theta', et), ('E_phi', ep)):
            f['/nf2ff/%s/FD/f0_real' % c] = v.real
            f['/nf2ff/%s/FD/f0_imag' % c] = v.imag
    with open(name.replace('grid', 'grasp') + '.cut', 'w') as out:
        for p in range(np_):
            out.write('phi = %g\n%.17g 1 %d %.17g 1 1 2\n' % (phi[p], theta[0], nt, phi[p]))
            for t in range(nt):
                # GRASP's e^{-jwt}: the conjugate of the NEC-2 field
                a, b = np.conj(et[p, t]), np.conj(ep[p, t])
                out.write('%.17g %.17g %.17g %.17g\n' % (a.real, a.imag, b.real, b.imag))
    # The same as a GRASP theta-phi grid: X = phi, Y = theta, phi fastest.
    with open(name.replace('grid', 'grd') + '.grd', 'w') as out:
        out.write('%s as a GRASP grid, e^{-jwt}\n++++\n1\n1 1 2 7\n0 0\n' % name)
        out.write('%.17g %.17g %.17g %.17g\n%d %d 0\n' % (phi[0], theta[0], phi[-1], theta[-1], np_, nt))
        for t in range(nt):
            for p in range(np_):
                a, b = np.conj(et[p, t]), np.conj(ep[p, t])
                out.write('%.17g %.17g %.17g %.17g\n' % (a.real, a.imag, b.real, b.imag))

convert('grid-sphere360')
convert('grid-cuts')
EOF

kinds="pattern nec2-cuts nec2-sphere72 nec2-sphere360 openems-sphere360 grid-sphere360 grasp-sphere360 grd-sphere360"
pairs="nec2 openems grid grasp grd"
input_of() {
    case "$1" in
    pattern) echo "E.txt H.txt" ;;
    nec2-*) echo "$1.out" ;;
    openems-*) echo "$1.h5" ;;
    grid-*) echo "$1.txt" ;;
    grasp-*) echo "$1.cut --time-sign minus" ;;
    grd-*) echo "$1.grd --time-sign minus" ;;
    esac
}
cuts_of() {
    case "$1" in
    grasp) echo "grasp-cuts" ;;
    *) echo "$1-cuts" ;;
    esac
}
sphere_of() { echo "$1-sphere360"; }

run_feedeff() {
    kind="$1"
    shift
    # shellcheck disable=SC2046
    "$@" "$feedeff" $(input_of "$kind")
}
run_floor() {
    kind="$1"
    shift
    set -- "$@" "$build/bench/io_floor"
    case "$kind" in
    pattern) "$@" E.txt H.txt "rec-$kind.out" "rec-$kind.err" </dev/null ;;
    *) "$@" $(input_of "$kind" | cut -d' ' -f1) /dev/null "rec-$kind.out" "rec-$kind.err" </dev/null ;;
    esac
}

run_load() {
    what="$1"
    shift
    "$@" "$build/bench/hdf5_load" "$what"
}

all_kinds="$kinds"
for pair in $pairs; do
    case " $all_kinds " in *" $(cuts_of "$pair") "*) ;; *) all_kinds="$all_kinds $(cuts_of "$pair")" ;; esac
done
# Only the kinds feedeff reads, and the pairs whose sphere and cuts it reads.
readable=""
for kind in $all_kinds; do
    if run_feedeff "$kind" >"rec-$kind.out" 2>"rec-$kind.err"; then
        readable="$readable $kind"
    else
        echo "left out: $kind: $(head -n 1 "rec-$kind.err")"
    fi
done
has() { case " $readable " in *" $1 "*) return 0 ;; esac; return 1; }
k=""
for kind in $kinds; do has "$kind" && k="$k $kind"; done
kinds="$k"
k=""
for pair in $pairs; do has "$(sphere_of "$pair")" && has "$(cuts_of "$pair")" && k="$k $pair"; done
pairs="$k"
all_kinds="$readable"

# Mean task-clock milliseconds of RUNS runs.
clock() {
    "$@" perf stat -r "$runs" -e task-clock 2>&1 >/dev/null |
        awk '/task-clock/ { print $1 }'
}
# Instructions of one run, from callgrind's summary.
instructions() {
    "$@" valgrind --tool=callgrind --callgrind-out-file=cg.out >/dev/null 2>&1
    sed -n 's/^summary: //p' cg.out
}
# The median and the spread (lowest to highest) of the numbers on standard input.
summary() {
    sort -g | awk '{ v[++n] = $1 }
        END { m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
              printf "%.2f (%.2f to %.2f)", m, v[1], v[n] }'
}

echo "rounds of $runs runs each; ms task-clock, feedeff / floor"
: >ratios
round=1
while [ "$round" -le "$rounds" ]; do
    line="round $round:"
    for kind in $all_kinds; do
        f="$(clock run_feedeff "$kind")"
        fl="$(clock run_floor "$kind")"
        echo "$kind cpu $f $fl" >>ratios
        line="$line $kind $(awk -v a="$f" -v b="$fl" 'BEGIN { printf "%.2f", a / b }')"
    done
    echo "$line"
    round=$((round + 1))
done

echo
printf '%-18s %12s %12s %22s %14s\n' input "feedeff ms" "floor ms" "CPU ratio, median" "instr ratio"
for kind in $kinds; do
    f_ms="$(awk -v k="$kind" '$1 == k { print $3 }' ratios | summary | cut -d' ' -f1)"
    fl_ms="$(awk -v k="$kind" '$1 == k { print $4 }' ratios | summary | cut -d' ' -f1)"
    ratio="$(awk -v k="$kind" '$1 == k { print $3 / $4 }' ratios | summary)"
    fi="$(instructions run_feedeff "$kind")"
    li="$(instructions run_floor "$kind")"
    printf '%-18s %12s %12s %22s %14s\n' "$kind" "$f_ms" "$fl_ms" "$ratio" \
        "$(awk -v a="$fi" -v b="$li" 'BEGIN { printf "%.2f", a / b }')"
done

# Loading HDF5's library alone: a process that dlopens it and calls H5open,
# less the same process loading nothing; then each openEMS read's ratio to
# its floor without that cost.
if has openems-sphere360 && [ -x "$build/bench/hdf5_load" ]; then
    : >loads
    round=1
    while [ "$round" -le "$rounds" ]; do
        echo "$(clock run_load library) $(clock run_load none)" >>loads
        round=$((round + 1))
    done
    load_ms="$(awk '{ print $1 - $2 }' loads | summary)"
    echo
    echo "dlopen of libhdf5 and H5open alone: $load_ms ms (median of rounds, spread)"
    for kind in openems-sphere360 openems-cuts; do
        has "$kind" || continue
        ratio="$(awk -v k="$kind" -v l="$(echo "$load_ms" | cut -d' ' -f1)" \
            '$1 == k { print ($3 - l) / $4 }' ratios | summary)"
        printf '%-18s less the load: %s\n' "$kind" "$ratio"
    done
fi

echo
echo "whole sphere 181 x 360 against its own two cuts, feedeff as whole processes"
for pair in $pairs; do
    ratio="$(awk -v s="$(sphere_of "$pair")" -v c="$(cuts_of "$pair")" '
        $1 == s { a[++n] = $3 } $1 == c { b[++m] = $3 }
        END { for (i = 1; i <= n; i++) print a[i] / b[i] }' ratios | summary)"
    printf '%-18s %s\n' "$pair" "$ratio"
done

echo
echo "peak memory (maximum resident set) against the file's size; beside it, less"
echo "the peak of feedeff --version, the program and its libraries"
base="$(/usr/bin/time -f %M "$feedeff" --version 2>&1 >/dev/null | tail -n 1)"
for kind in $kinds; do
    file="$(input_of "$kind" | cut -d' ' -f1)"
    [ "$kind" = pattern ] && file=E.txt
    size="$(wc -c <"$file")"
    [ "$kind" = pattern ] && size=$((size + $(wc -c <H.txt)))
    kb="$(run_feedeff "$kind" /usr/bin/time -f %M 2>&1 >/dev/null | tail -n 1)"
    printf '%-18s %10d bytes %8d kB peak %8.2f x %8.2f x\n' "$kind" "$size" "$kb" \
        "$(awk -v k="$kb" -v s="$size" 'BEGIN { print k * 1024 / s }')" \
        "$(awk -v k="$kb" -v b="$base" -v s="$size" 'BEGIN { print (k - b) * 1024 / s }')"
done
# The openEMS read's child holds libhdf5: the peak of loading it alone,
# above a process that loads nothing, and the sphere's peak less that too.
if has openems-sphere360 && [ -x "$build/bench/hdf5_load" ]; then
    lib="$(/usr/bin/time -f %M "$build/bench/hdf5_load" library 2>&1 | tail -n 1)"
    none="$(/usr/bin/time -f %M "$build/bench/hdf5_load" none 2>&1 | tail -n 1)"
    echo "libhdf5 loaded alone: $((lib - none)) kB above an empty process"
    for kind in openems-sphere360; do
        size="$(wc -c <"$kind.h5")"
        kb="$(run_feedeff "$kind" /usr/bin/time -f %M 2>&1 >/dev/null | tail -n 1)"
        printf '%-18s less it and the program: %8.2f x\n' "$kind" \
            "$(awk -v k="$kb" -v b="$base" -v l="$((lib - none))" -v s="$size" \
                'BEGIN { print (k - b - l) * 1024 / s }')"
    done
fi
