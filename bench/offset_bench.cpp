// Times the offset dish's analysis of one feed cut every degree (the feed
// resampled, its sphere reflected by the dish, the best feed position and
// the row) and the dish's secondary pattern, by direct integration over the
// offset aperture and by the Hankel transforms of a prime-focus one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "reflector/beam.h"
#include "reflector/offset.h"
#include "reflector/prime_beam.h"
#include "example_cut.h"

namespace {

const plane_cut e_cut = example_cut("E.txt", 14, -0.25);
const plane_cut h_cut = example_cut("H.txt", 12, -1.0 / 3);

// The 10 GHz satellite dish of the README: 800 by 880 mm, 65 mm deep.
const offset_dish dish = measured_dish(26.685, 29.354, 2.168);

offset_aperture example_aperture(const feed_fields& feed)
{
    return reflect_feed(two_cut_sphere(feed, feed_sense::x, 3), 0, dish,
                        geometry_of(dish, std::nullopt), feed_sense::x);
}

void BM_OffsetAnalysis(benchmark::State& state)
{
    for (auto _ : state) {
        feed_fields feed = resample_feed(e_cut, h_cut);
        offset_aperture a = example_aperture(feed);
        offset_row row = offset_row_at(a, offset_best_position(a));
        benchmark::DoNotOptimize(row);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OffsetAnalysis)->Unit(benchmark::kMicrosecond);

void BM_OffsetSecondaryPattern(benchmark::State& state)
{
    const offset_aperture a = example_aperture(resample_feed(e_cut, h_cut));
    const aperture_points points = offset_points(a, offset_best_position(a));
    for (auto _ : state) {
        dish_beam b = point_beam(points);
        benchmark::DoNotOptimize(b.cuts.co[0].data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OffsetSecondaryPattern)->Unit(benchmark::kMicrosecond);

void BM_PrimeFocusSecondaryPattern(benchmark::State& state)
{
    const feed_fields feed = resample_feed(e_cut, h_cut);
    const aperture_rings rings = prime_rings(feed, 60, 26.685, std::nullopt, -0.3);
    for (auto _ : state) {
        dish_beam b = ring_beam(rings);
        benchmark::DoNotOptimize(b.cuts.co[0].data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PrimeFocusSecondaryPattern)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
