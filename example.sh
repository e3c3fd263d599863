#!/bin/sh
# Builds talveros and runs it on the bundled example feed with the bundled
# answers; leaves report.eps (and report.png, report.pdf) here.
set -e
cd "$(dirname "$0")"
sh scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
build/talveros examples/feed-E.txt examples/feed-H.txt report.eps < examples/answers.txt
if [ -x tools/eps2png ]; then
    tools/eps2png report.eps
fi
echo
echo "report written: $(pwd)/report.eps"
