#!/bin/sh
# Builds talveros twice, plainly and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite in both. The
# tests run with TMPDIR in a folder of their own, which must be empty
# when they end: a test removes what it makes.
set -e
cd "$(dirname "$0")"
sh scripts/deps.sh
jobs="$(nproc)"

# ctest in build folder $1, with what follows in the environment.
run_tests() {
    build="$1"
    shift
    tmp="$(mktemp -d "${TMPDIR:-/tmp}/talveros-tests.XXXXXX")"
    status=0
    env TMPDIR="$tmp" "$@" ctest --test-dir "$build" -j "$jobs" --output-on-failure || status=$?
    left="$(ls -A "$tmp")"
    rm -rf "$tmp"
    if [ -n "$left" ]; then
        echo "the tests left in the temporary folder:" $left >&2
        [ "$status" -ne 0 ] || status=1
    fi
    return "$status"
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
run_tests build
# The bundled horn swept with openEMS; through Slurm too when a cluster
# answers, else it says that it skips that.
sh tests/openems/horn_sweep.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTALVEROS_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
run_tests build-asan ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
