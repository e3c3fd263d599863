#!/bin/bash
# Cross-builds the Windows programs with MinGW-w64, packs the zip, and runs
# the zipped programs under Wine on the zipped examples and on a NEC-2
# output. Their console output, error stream, exit status and every file
# they write must be the Linux build's byte for byte, but for CR LF line
# ends and the report's creation date. Needs no display and no input.
# KEEP_WORK=1 keeps the scratch folder of the runs for a look.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
linux=$root/build
win=$root/build-win
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

fail() {
    echo "windows_check: $*" >&2
    exit 1
}

wine=$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -n 1 || true)
[ -n "$wine" ] && [ -x "$wine" ] || fail "wine64 is not installed"
wineserver=$(dirname "$wine")/wineserver64
export WINEPREFIX="$win/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# The Linux programs are the reference.
cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$linux" -j "$jobs" >/dev/null

cmake -S . -B "$win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$win" -j "$jobs" >/dev/null
rm -f "$win"/talveros-*-win64.zip
(cd "$win" && cpack -G ZIP >/dev/null)
zip=$(ls "$win"/talveros-*-win64.zip)
echo "windows_check: built $(basename "$zip")"

work=$(mktemp -d)
trap 'if [ -n "${KEEP_WORK:-}" ]; then echo "windows_check: runs kept in $work"; else rm -rf "$work"; fi' EXIT
(cd "$work" && cmake -E tar xf "$zip")
pkg=$(ls -d "$work"/talveros-*-win64)
commands=()
for exe in "$pkg"/*.exe; do
    name=$(basename "$exe" .exe)
    commands+=("$name")
    dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' |
        grep -viE '^(kernel32|msvcrt|user32|advapi32|shell32|ole32|ws2_32|bcrypt)\.dll$' || true)
    [ -z "$dlls" ] || fail "$name.exe needs DLLs that Windows does not have: $dlls"
done
echo "windows_check: in the zip: ${commands[*]}, needing no DLL beyond Windows' own"
for name in talveros nec2cuts feedeff; do
    [ -f "$pkg/$name.exe" ] || fail "$name.exe is not in the zip"
done
# feedsweep needs muParser and NLopt, which MinGW-w64 lacks.
[ ! -f "$pkg/feedsweep.exe" ] || fail "feedsweep.exe is in the zip, but its Windows build is not checked"

# The Wine prefix is made on the first run, which talks about it on the
# error stream: make it before the runs that are compared.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" "$pkg/talveros.exe" --version >/dev/null 2>&1 </dev/null || true
    "$wineserver" -w || true
fi
win_version=$("$wine" "$pkg/talveros.exe" --version </dev/null 2>&1 | tr -d '\r')
[ "$win_version" = "$("$linux/talveros" --version)" ] || fail "talveros.exe does not run under Wine: $win_version"

differences=0

# LINUX_FILE WINDOWS_FILE WHAT: equal, or equal once every LF is CR LF.
same() {
    cmp -s "$1" "$2" && return 0
    perl -pe 's/\n/\r\n/' "$1" >"$1.crlf"
    cmp -s "$1.crlf" "$2" && return 0
    echo "windows_check: DIFFERENT: $3" >&2
    diff -a "$1.crlf" "$2" | head -n 20 | cat -A >&2 || true
    differences=$((differences + 1))
}

# A report without its creation date.
undated() {
    grep -av '^%%CreationDate:' "$1" >"$1.undated" || true
}

linux_program() {
    if [ "$1" = talveros ]; then echo "$linux/talveros"; else echo "$linux/$1/$1"; fi
}

# NAME PROGRAM ANSWERS ARG...: runs the Linux and the Windows PROGRAM,
# each in its own copy of the folder case/, with the text ANSWERS on
# standard input, and compares what they print and leave. Arguments are
# written as on cmd.exe; the Linux run gets them with / for \.
session() {
    local name=$1 program=$2 input=$3
    shift 3
    local win_args=("$@") lin_args=() a
    for a in "$@"; do lin_args+=("${a//\\//}"); done
    printf '%s' "$input" >"$work/$name.in"
    for side in lin win; do
        rm -rf "$work/$side/$name"
        mkdir -p "$work/$side/$name"
        cp -R "$work/case/." "$work/$side/$name/"
    done
    local lin_status=0 win_status=0
    (cd "$work/lin/$name" && "$(linux_program "$program")" "${lin_args[@]}" \
        <"$work/$name.in" >"../$name.out" 2>"../$name.err") || lin_status=$?
    (cd "$work/win/$name" && "$wine" "$pkg/$program.exe" "${win_args[@]}" \
        <"$work/$name.in" >"../$name.out" 2>"../$name.err") || win_status=$?
    if [ "$lin_status" != "$win_status" ]; then
        echo "windows_check: DIFFERENT: $name: exit status $lin_status on Linux, $win_status on Windows" >&2
        differences=$((differences + 1))
    fi
    same "$work/lin/$name.out" "$work/win/$name.out" "$name: standard output"
    same "$work/lin/$name.err" "$work/win/$name.err" "$name: error stream"
    local lin_files win_files f
    lin_files=$(cd "$work/lin/$name" && find . -type f | sort)
    win_files=$(cd "$work/win/$name" && find . -type f | sort)
    if [ "$lin_files" != "$win_files" ]; then
        echo "windows_check: DIFFERENT: $name: files left: Linux" $lin_files "; Windows" $win_files >&2
        differences=$((differences + 1))
        return 0
    fi
    for f in $lin_files; do
        case $f in
        *.eps | *.EPS)
            undated "$work/lin/$name/$f"
            undated "$work/win/$name/$f"
            same "$work/lin/$name/$f.undated" "$work/win/$name/$f.undated" "$name: $f"
            ;;
        *) same "$work/lin/$name/$f" "$work/win/$name/$f" "$name: $f" ;;
        esac
    done
    echo "windows_check: $name: exit status $win_status on both, the same output and files"
}

# Resets case/ to hold the named files of FOLDER.
case_files() {
    local from=$1
    shift
    rm -rf "$work/case"
    mkdir -p "$work/case"
    local f
    for f in "$@"; do
        mkdir -p "$work/case/$(dirname "$f")"
        cp "$from/$f" "$work/case/$f"
    done
}

# The NEC-2 output of the bundled model, and the Linux nec2cuts' cuts of it.
nec=$work/nec
mkdir -p "$nec"
cp "$pkg/examples/nec2/dipole-disc.nec" "$nec/"
(cd "$nec" && nec2c -i dipole-disc.nec -o model.out >/dev/null && "$linux/nec2cuts/nec2cuts" model.out E.txt H.txt)
cp "$pkg/examples/nec2/dipole-disc-band.nec" "$nec/"
(cd "$nec" && nec2c -i dipole-disc-band.nec -o band.out >/dev/null)

# What each command says of itself.
case_files "$pkg"
for name in "${commands[@]}"; do
    session "$name-help" "$name" "" --help
    session "$name-version" "$name" "" --version
done

# talveros: the bundled example with the bundled answers, named as on cmd.exe.
case_files "$pkg" examples/feed-E.txt examples/feed-H.txt
session example talveros "$(cat "$pkg/examples/answers.txt")" \
    'examples\feed-E.txt' 'examples\feed-H.txt' report.eps
# The NEC2 cuts, an N session with an E report.
case_files "$nec" E.txt H.txt
session nec2-E talveros $'N\n20\n1\nE\nDipole disc\nY\n0.05\nQ\n' E.txt H.txt disc.eps
# A P session, names from the console, then a pattern-only report.
session nec2-P talveros $'N\n20\n1\nE.txt\nH.txt\nP\nsweep.eps\nDisc sweep\nS\n120\n2\nX\nplain.eps\n\nN\nQ\n'
# A report named as a pattern file is refused before the file is touched.
session same-file talveros $'N\n20\n1\nE\nx\nY\n-0.1\nQ\n' E.txt H.txt E.txt
# On Windows a name in another case, or with .\, is the same file too.
case_dir=$work/win/same-case
rm -rf "$case_dir" && mkdir -p "$case_dir" && cp "$work/case/E.txt" "$work/case/H.txt" "$case_dir/"
case_status=0
(cd "$case_dir" && printf 'N\n20\n1\nE\nx\nY\n-0.1\nQ\n' |
    "$wine" "$pkg/talveros.exe" E.txt H.txt '.\e.TXT' >/dev/null 2>"../same-case.err") || case_status=$?
if [ "$case_status" != 1 ] || ! grep -qF 'talveros: the report .\e.TXT is the E-plane pattern file' \
    "$work/win/same-case.err" || ! cmp -s "$case_dir/E.txt" "$work/case/E.txt"; then
    echo "windows_check: DIFFERENT: same-case: .\\e.TXT was not refused as E.txt" >&2
    differences=$((differences + 1))
else
    echo "windows_check: same-case: .\\e.TXT refused as the pattern file E.txt"
fi
case_files "$pkg" examples/feed-E.txt examples/feed-H.txt
session example-P talveros $'P\n10\n1.5\nP\nsweep.eps\nP sweep (a \\ b)\nN\n0\n500\n100\n7\nQ\n' \
    'examples\feed-E.txt' 'examples\feed-H.txt'

# Text-mode reads: CR LF, a lone CR and a Ctrl-Z byte read as on Linux.
case_files "$pkg" examples/feed-E.txt examples/feed-H.txt
perl -pe 's/\n/\r\n/' "$pkg/examples/feed-E.txt" >"$work/case/crlf-E.txt"
{ printf 'Ctrl-Z \032 and a lone CR\r in a description\n'; cat "$pkg/examples/feed-H.txt"; } >"$work/case/ctrlz-H.txt"
session text-modes talveros $'P\n10\n1.5\nE\nText\nN\n0\nQ\n' crlf-E.txt ctrlz-H.txt out.eps
# Numbers in exponent form, in the message about angles that do not rise.
printf '0 0 0\n3e20 1 0\n2e20 2 0\n' >"$work/case/big-E.txt"
printf '0 0 0\n3e-7 1 0\n2.5e-7 2 0\n' >"$work/case/small-E.txt"
session exponent-big talveros $'P\n10\n1.5\n' big-E.txt 'examples\feed-H.txt'
session exponent-small talveros $'N\n1e-300\n1e300\n' small-E.txt 'examples\feed-H.txt'
# Fatal stops.
session missing-file talveros $'P\n10\n1.5\n' nothing.txt
session end-of-input talveros $'P\n10\n1.5\nP\nsweep.eps\nT\nN\n' 'examples\feed-E.txt' 'examples\feed-H.txt'

# nec2cuts on the NEC-2 output: into this folder, into a subfolder named
# with \, over files that exist, and an error.
case_files "$nec" model.out
mkdir -p "$work/case/cuts"
session nec2cuts nec2cuts "" model.out E.txt H.txt
session nec2cuts-pol-x nec2cuts "" --pol x --freq 1296 model.out 'cuts\E.txt' 'cuts\H.txt'
session nec2cuts-pol-y nec2cuts "" --pol y model.out Ey.txt Hy.txt
case_files "$nec" model.out E.txt H.txt
session nec2cuts-again nec2cuts "" model.out E.txt H.txt
session nec2cuts-missing nec2cuts "" missing.out E.txt H.txt
# A NEC-2 output with CR LF line ends and a Ctrl-Z in a comment.
{ printf 'Ctrl-Z \032 here\n'; perl -pe 's/\n/\r\n/' "$nec/model.out"; } >"$work/case/crlf.out"
session nec2cuts-text-modes nec2cuts "" crlf.out E.txt H.txt

case_files "$nec" model.out E.txt H.txt
session feedeff-nec2 feedeff "" --nec2 model.out --dish 20 --feed-dia 1
session feedeff-csv feedeff "" --nec2-phase --format csv --dish 20 E.txt H.txt
session feedeff-json feedeff "" --nec2 model.out --format json --dish 20 --feed-dia 1
session feedeff-plot feedeff "" --nec2 model.out --dish 20 --plot plot.eps --title 'Disc feed'
# CR LF and Ctrl-Z pattern files; a plot over a file that exists.
perl -pe 's/\n/\r\n/' "$nec/E.txt" >"$work/case/crlf-E.txt"
{ printf 'Ctrl-Z \032 and a lone CR\r here\n'; cat "$nec/H.txt"; } >"$work/case/ctrlz-H.txt"
printf 'old plot\n' >"$work/case/plot.eps"
session feedeff-text-modes feedeff "" --nec2-phase --format csv crlf-E.txt ctrlz-H.txt
session feedeff-plot-again feedeff "" --nec2-phase E.txt H.txt --plot plot.eps
session feedeff-missing feedeff "" missing-E.txt H.txt
# A band of the swept model, lengths in units, and its band page.
case_files "$nec" band.out
session feedeff-band feedeff "" --nec2 band.out --band --dish 3m --fd 0.36 --feed-dia 90mm --plot band.eps
session feedeff-band-json feedeff "" --nec2 band.out --band 1250:1280 --dish 10ft --focal 1.1m --format json
# An offset dish measured in millimetres, its beam's page and cuts.
case_files "$nec" model.out
session feedeff-offset feedeff "" --nec2 model.out --offset --measured 800mm,880mm,65mm --circular rhcp \
    --beam --plot offset.eps --beam-csv cuts.csv
session feedeff-offset-json feedeff "" --nec2 model.out --offset --dish 20 --focal 12 --clearance 2 --format json
# A GRASP cut written by feedeff, and read as one field file.
(cd "$nec" && "$linux/feedeff/feedeff" --nec2 model.out --write-cut disc.cut >/dev/null)
case_files "$nec" model.out disc.cut
session feedeff-write-cut feedeff "" --nec2 model.out --write-cut again.cut --fd 0.4
session feedeff-grasp feedeff "" --format csv disc.cut
# G/T at seven elevations with its noise page, and at one in CSV.
case_files "$nec" model.out
session feedeff-noise feedeff "" --nec2 model.out --dish 3m --feed-dia 208mm --noise --t-rx 30 --plot gt.eps
session feedeff-noise-csv feedeff "" --nec2 model.out --dish 3m --noise --elevation 30 --feed-roll 45 --format csv
session feedeff-noise-offset feedeff "" --nec2 model.out --offset --dish 20 --focal 12 --clearance 2 --noise --plot off.eps
# Other solvers' far fields, the small files the tests write.
case_files "$root/tests/data/solvers" three-cuts.cut cst-circular-ludwig3.txt two-requests.ffe \
    two-frequencies.ffd two-sets-0-360.cut grid-two-sets.grd grid-centred-icomp2.grd
session feedeff-grasp-three feedeff "" --format json --fd 0.4 three-cuts.cut
session feedeff-cst feedeff "" --freq 1000 --fd 0.4 cst-circular-ludwig3.txt
session feedeff-feko feedeff "" --request Lens --fd 0.4 two-requests.ffe
session feedeff-hfss-band feedeff "" --band --dish 3m --fd 0.4 two-frequencies.ffd
session feedeff-grasp-sets feedeff "" --freq 1000,1100 --band --dish 3m --fd 0.4 --format csv two-sets-0-360.cut
session feedeff-grd-sets feedeff "" --freq 1000,1100 --band --dish 3m --fd 0.4 --format csv grid-two-sets.grd
session feedeff-grd feedeff "" --fd 0.4 grid-centred-icomp2.grd
"$wineserver" -w || true
[ "$differences" -eq 0 ] || fail "$differences differences between the Windows and the Linux programs"
echo "windows_check: the Windows programs print and write what the Linux ones do"
