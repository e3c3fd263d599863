#!/bin/sh
# Makes the README's pictures, one page of each kind, from the README's own
# commands on the bundled inputs, with the commands the build leaves in
# build/bin (sh example.sh builds them) and tools/eps2png:
#
#   docs/feedeff-dipole-disc.png  feedeff's main page
#   docs/feedeff-sphere.png       the same of a whole-sphere field (openEMS)
#   docs/feedeff-band.png         --band
#   docs/feedeff-offset.png       --offset
#   docs/feedeff-offset-beam.png  --beam, its page of the dish's beam
#   docs/feedeff-noise.png        --noise, its page of G/T
#   docs/feedsweep-curve.png      feedsweep --plot, one name varied
#   docs/feedsweep-map.png        feedsweep --plot, two names varied
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/bin
for c in nec2cuts feedeff feedsweep; do
    [ -x "$bin/$c" ] || { echo "pages: $bin/$c is missing; run sh example.sh first" >&2; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/pages.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
PATH=$bin:$PATH
# The inputs under the names the README's commands give them.
cp -R "$root/examples" examples
mkdir -p tests/data/openems
cp "$root/tests/data/openems/waveguide-5deg.h5" tests/data/openems/
ex=examples
nec2c -i "$ex/nec2/dipole-disc.nec" -o dipole-disc.out >/dev/null
nec2c -i "$ex/nec2/dipole-disc-band.nec" -o dipole-disc-band.out >/dev/null
nec2cuts dipole-disc.out E.txt H.txt
feedeff --nec2-phase --dish 20 --feed-dia 1 --plot feedeff-dipole-disc.eps E.txt H.txt >/dev/null
feedeff --fd 0.35,0.4,0.45 --plot feedeff-sphere.eps tests/data/openems/waveguide-5deg.h5 >/dev/null
feedeff --nec2 dipole-disc-band.out --band --dish 3m --fd 0.36 --feed-dia 90mm \
    --plot feedeff-band.eps --title "Dipole-disc feed, 3 m dish at f/D 0.36" >/dev/null
feedeff --freq 10000 --offset --measured 800mm,880mm,65mm --beam \
    --plot feedeff-offset.eps --title "Satellite dish 800 x 880 mm, 65 mm deep, at 10 GHz" \
    "$ex/feed-E.txt" "$ex/feed-H.txt" >/dev/null
feedeff --nec2 dipole-disc.out --dish 3m --feed-dia 208mm --noise --t-rx 30 --plot gt.eps >/dev/null
mv gt-noise.eps feedeff-noise.eps
# The curve of one name: the sweep's deck with its disc fixed at 208 mm.
perl -pe 's/\{([^}]*)\}/my $e = $1; $e =~ s|\bdisc\b|208|g; "{$e}"/ge' \
    "$ex/nec2/dipole-disc-sweep.nec" >dipole-disc-spacing.nec
feedsweep --quiet --plot feedsweep-curve.eps dipole-disc-spacing.nec \
    --vary spacing=20:80:5 --dish 20 --feed-dia 1 >/dev/null
feedsweep --quiet --plot feedsweep-map.eps "$ex/nec2/dipole-disc-sweep.nec" \
    --vary spacing=20:60:5 --vary disc=160:280:20 --fd 0.4 --dish 20 --feed-dia 1 >/dev/null
for page in feedeff-dipole-disc feedeff-sphere feedeff-band feedeff-offset feedeff-offset-beam \
    feedeff-noise feedsweep-curve feedsweep-map; do
    "$root/tools/eps2png" "$page.eps" "$root/docs/$page" >/dev/null
    rm -f "$root/docs/$page.pdf"
    echo "docs/$page.png"
done
