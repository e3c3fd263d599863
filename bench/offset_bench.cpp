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

namespace {

// Power cos^q(theta) with a -40 dB floor, phase centre d wavelengths
// toward the dish.
plane_cut example_cut(const std::string& name, double q, double d)
{
    plane_cut cut;
    cut.source = name;
    for (int deg = 0; deg <= 180; ++deg) {
        double t = deg * 3.14159265358979323846 / 180;
        double c = std::cos(t);
        double power = c > 0 ? std::pow(c, q) : 0.0;
        cut.angle.push_back(deg);
        cut.db.push_back(std::fmin(-10 * std::log10(std::fmax(power, 1e-300)), 40.0));
        cut.phase.push_back(360 * d * (1 - c));
    }
    return cut;
}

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
