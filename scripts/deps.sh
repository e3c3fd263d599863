#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
packages="cmake g++ make libgtest-dev libbenchmark-dev ghostscript nec2c clang libclang-rt-14-dev
    libcli11-dev nlohmann-json3-dev groff-base man-db dpkg-dev lintian perl g++-mingw-w64-x86-64 wine64
    libhdf5-dev openems python3-openems python3-h5py python3-numpy python3-jsonschema
    pkg-config libmuparser-dev libnlopt-dev slurm-wlm munge"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "missing packages:$missing (install them as root)" >&2
    exit 1
fi
echo "installing:$missing"
$sudo apt-get update -qq && $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
