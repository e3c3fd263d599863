#!/bin/sh
# Builds the Debian package, checks it with lintian, installs it with
# apt-get, runs the installed programs on the installed examples from a
# scratch folder, then removes the package and checks that none of its
# files is left. Needs root (it installs into the system): CI runs it.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-deb

fail() {
    echo "deb_check: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "must run as root: it installs and removes the package"
if dpkg-query -W -f='${Status}' talveros 2>/dev/null | grep -q "install ok installed"; then
    fail "talveros is installed already; remove it first"
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEROS_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
rm -f "$build"/talveros_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/talveros_*.deb)
version=$("$build/talveros" --version)
version=${version#talveros }
[ "$(basename "$deb")" = "talveros_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "unexpected package name $deb"
echo "deb_check: built $(basename "$deb")"

dpkg-deb -f "$deb" Package Version Architecture Maintainer Depends Recommends Suggests
dpkg-deb -f "$deb" Depends | grep -q "libc6" || fail "Depends lacks the shared libraries"
# libhdf5 is loaded with dlopen only for an openEMS file: named by hand.
hdf5=$(dpkg-query -S "$(readlink -f /usr/lib/"$(gcc -print-multiarch)"/libhdf5_serial.so.103)" | cut -d: -f1)
dpkg-deb -f "$deb" Depends | grep -q "$hdf5" || fail "Depends lacks $hdf5, which feedeff loads for openEMS files"
[ "$(dpkg-deb -f "$deb" Recommends)" = "ghostscript" ] || fail "Recommends is not ghostscript"
[ "$(dpkg-deb -f "$deb" Suggests)" = "nec2c" ] || fail "Suggests is not nec2c"

if ! tags=$(lintian --fail-on error "$deb" 2>&1); then
    printf '%s\n' "$tags" >&2
    fail "lintian reports an error"
fi
printf '%s\n' "$tags" | grep -v "running with root privileges" || true
echo "deb_check: lintian reports no error"

(cd "$build" && DEBIAN_FRONTEND=noninteractive apt-get install -y ./talveros_*.deb >/dev/null)
files=$(mktemp)
dpkg -L talveros >"$files"
missing=0
while IFS= read -r f; do
    [ -e "$f" ] || { echo "deb_check: not installed: $f" >&2; missing=1; }
done <"$files"
[ "$missing" -eq 0 ] || fail "files of the package are missing (a dpkg path-exclude?)"

# The installed programs, from a folder outside the clone.
doc=/usr/share/doc/talveros
scratch=$(mktemp -d)
cd "$scratch"
for command in talveros nec2cuts feedeff feedsweep; do
    [ -x "/usr/bin/$command" ] || fail "the package has no /usr/bin/$command"
    [ "$($command --version)" = "$command $version" ] || fail "$command --version is not $command $version"
done
talveros "$doc/examples/feed-E.txt" "$doc/examples/feed-H.txt" report.eps \
    <"$doc/examples/answers.txt" >console.txt 2>errors.txt || fail "installed talveros failed"
"$build/talveros" "$root/examples/feed-E.txt" "$root/examples/feed-H.txt" built.eps \
    <"$root/examples/answers.txt" >built-console.txt 2>built-errors.txt
cmp console.txt built-console.txt || fail "installed talveros prints other text than the built one"
cmp errors.txt built-errors.txt || fail "installed talveros' error stream differs from the built one"
grep -v '^%%CreationDate:' report.eps >a.txt
grep -v '^%%CreationDate:' built.eps >b.txt
cmp a.txt b.txt || fail "installed talveros writes another report than the built one"
for program in $(grep '^/usr/bin/' "$files"); do
    page=$(basename "$program")
    man -w "$page" >/dev/null || fail "man -w $page finds no page"
done
echo "deb_check: man -w talveros: $(man -w talveros)"
talveros-eps2png report.eps >/dev/null || fail "Ghostscript cannot render the report"
[ -s report.png ] && [ -s report.pdf ] || fail "no picture of the report"
if command -v nec2c >/dev/null 2>&1; then
    cp "$doc/examples/nec2/dipole-disc.nec" .
    nec2c -i dipole-disc.nec -o dipole-disc.out >/dev/null
    nec2cuts dipole-disc.out E.txt H.txt || fail "installed nec2cuts failed"
    "$build/nec2cuts/nec2cuts" dipole-disc.out built-E.txt built-H.txt
    cmp E.txt built-E.txt && cmp H.txt built-H.txt || fail "installed nec2cuts cuts otherwise"
    feedeff --nec2 dipole-disc.out --dish 20 --feed-dia 1 --plot feedeff.eps >feedeff.txt ||
        fail "installed feedeff failed"
    "$build/feedeff/feedeff" --nec2 dipole-disc.out --dish 20 --feed-dia 1 >built-feedeff.txt
    cmp feedeff.txt built-feedeff.txt || fail "installed feedeff prints otherwise"
    feedeff "$root/tests/data/openems/waveguide-5deg.h5" --dish 20 >openems.txt ||
        fail "installed feedeff cannot read an openEMS file"
    "$build/feedeff/feedeff" "$root/tests/data/openems/waveguide-5deg.h5" --dish 20 >built-openems.txt
    cmp openems.txt built-openems.txt || fail "installed feedeff reads an openEMS file otherwise"
    talveros-eps2png feedeff.eps >/dev/null || fail "Ghostscript cannot render feedeff's plot"
    sweep="$doc/examples/nec2/dipole-disc-sweep.nec --vary spacing=30,58 --vary disc=208 --dish 20 --feed-dia 1 --quiet"
    feedsweep $sweep --plot sweep.eps >feedsweep.txt || fail "installed feedsweep failed"
    "$build/feedsweep/feedsweep" $sweep >built-feedsweep.txt
    cmp feedsweep.txt built-feedsweep.txt || fail "installed feedsweep prints otherwise"
    talveros-eps2png sweep.eps >/dev/null || fail "Ghostscript cannot render feedsweep's plot"
fi
cd "$root"
rm -rf "$scratch"
echo "deb_check: the installed programs run"

DEBIAN_FRONTEND=noninteractive apt-get remove -y talveros >/dev/null
left=0
while IFS= read -r f; do
    [ -d "$f" ] && continue
    if [ -e "$f" ] || [ -L "$f" ]; then
        echo "deb_check: left after removal: $f" >&2
        left=1
    fi
done <"$files"
[ -e "$doc" ] && { echo "deb_check: left after removal: $doc" >&2; left=1; }
rm -f "$files"
[ "$left" -eq 0 ] || fail "files of the package are left after removal"
if dpkg-query -W -f='${Status}' talveros 2>/dev/null | grep -q "ok installed"; then
    fail "dpkg still has the package installed"
fi
echo "deb_check: removed, no file left"
