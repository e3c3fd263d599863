#!/bin/sh
# Builds the fuzz targets with clang and runs each for the given number
# of seconds (default 60), starting from the committed seed corpora.
# Findings (crash-*, timeout-*) land in build-fuzz/findings/.
set -e
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALVEROS_FUZZ=ON -DTALVEROS_TESTS=OFF >/dev/null
targets="pattern dialog feedeff_pattern feedeff_nec2 field_text solver_text sweep_parsers feedsweep_cli openems"
cmake --build build-fuzz -j "$(nproc)" --target $(printf "fuzz_%s " $targets) >/dev/null
mkdir -p build-fuzz/findings
for target in $targets; do
    corpus="build-fuzz/corpus-$target"
    mkdir -p "$corpus"
    cp fuzz/corpus/$target/* "$corpus/"
    echo "fuzzing $target for $seconds s"
    # libhdf5's allocations are the reading child's, which ends it alone.
    malloc_limit=2048
    [ "$target" = openems ] && malloc_limit=1000000
    build-fuzz/fuzz/fuzz_$target -dict=fuzz/$target.dict -max_total_time="$seconds" \
        -timeout=2 -rss_limit_mb=2048 -malloc_limit_mb=$malloc_limit -print_final_stats=1 \
        -artifact_prefix=build-fuzz/findings/$target- "$corpus" 2>&1 |
        grep -E "^(stat::number_of_executed_units|Done|==|SUMMARY|ERROR|INFO: a leak)" || true
    if ls build-fuzz/findings/$target-* >/dev/null 2>&1; then
        echo "fuzz_$target found a fault: $(ls build-fuzz/findings/$target-*)" >&2
        exit 1
    fi
done
