// Times feedeff's analysis of one feed cut every degree: both planes
// resampled, the 15 rows at 20..90 degrees each at its best phase centre,
// and the best row's aperture efficiency at 101 feed positions; the
// search for the best f/D and for a band's feed position.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "reflector/band_position.h"
#include "reflector/efficiency.h"
#include "reflector/optimum.h"
#include "example_cut.h"

namespace {

const plane_cut e_cut = example_cut("E.txt", 8, -0.25);
const plane_cut h_cut = example_cut("H.txt", 6, -1.0 / 3);

dish_setup example_dish()
{
    dish_setup dish;
    dish.dish = 10.0;
    dish.feed_dia = 1.5;
    return dish;
}

std::vector<efficiency_row> rows_of(const feed_fields& feed, const dish_setup& dish)
{
    std::vector<efficiency_row> rows;
    for (int deg = 20; deg <= 90; deg += 5)
        rows.push_back(efficiency_at(feed, deg, dish));
    return rows;
}

std::vector<double> positions_about(double centre)
{
    std::vector<double> z;
    for (int i = 0; i <= 100; ++i)
        z.push_back(centre + 0.02 * (i - 50));
    return z;
}

void BM_FeedeffWholeAnalysis(benchmark::State& state)
{
    const dish_setup dish = example_dish();
    for (auto _ : state) {
        feed_fields feed = resample_feed(e_cut, h_cut);
        std::vector<efficiency_row> rows = rows_of(feed, dish);
        const efficiency_row& best = rows[best_row(rows)];
        std::vector<double> curve = aperture_against_position(
            feed, best.half_angle, dish, positions_about(best.phase_center));
        benchmark::DoNotOptimize(curve.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FeedeffWholeAnalysis)->Unit(benchmark::kMicrosecond);

void BM_FeedeffResample(benchmark::State& state)
{
    for (auto _ : state) {
        feed_fields feed = resample_feed(e_cut, h_cut);
        benchmark::DoNotOptimize(feed.A.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FeedeffResample)->Unit(benchmark::kMicrosecond);

void BM_FeedeffRows(benchmark::State& state)
{
    const dish_setup dish = example_dish();
    const feed_fields feed = resample_feed(e_cut, h_cut);
    for (auto _ : state) {
        std::vector<efficiency_row> rows = rows_of(feed, dish);
        benchmark::DoNotOptimize(rows.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FeedeffRows)->Unit(benchmark::kMicrosecond);

void BM_FeedeffPositionCurve(benchmark::State& state)
{
    const dish_setup dish = example_dish();
    const feed_fields feed = resample_feed(e_cut, h_cut);
    const std::vector<double> z = positions_about(-0.3);
    for (auto _ : state) {
        std::vector<double> curve = aperture_against_position(feed, 65.0, dish, z);
        benchmark::DoNotOptimize(curve.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FeedeffPositionCurve)->Unit(benchmark::kMicrosecond);

// The best f/D between the 15 rows, each half-angle at its own centre.
void BM_FeedeffBestFd(benchmark::State& state)
{
    const dish_setup dish = example_dish();
    const feed_fields feed = resample_feed(e_cut, h_cut);
    const std::vector<efficiency_row> rows = rows_of(feed, dish);
    for (auto _ : state) {
        efficiency_row best = best_half_angle_row(feed, rows, dish);
        benchmark::DoNotOptimize(best.aperture);
    }
}
BENCHMARK(BM_FeedeffBestFd)->Unit(benchmark::kMicrosecond);

// The feed position of a band of 7 frequencies, 1240 to 1300 MHz (the
// same feed at each, in wavelengths of each), to 1e-7 m.
void BM_FeedeffBandPosition(benchmark::State& state)
{
    const dish_setup dish = example_dish();
    const feed_fields feed = resample_feed(e_cut, h_cut);
    const efficiency_row row = efficiency_at(feed, 65.0, dish);
    std::vector<band_member> members;
    for (int i = 0; i < 7; ++i) {
        double per_metre = (1240e6 + 10e6 * i) / 299792458.0;
        members.push_back({&feed, 65.0, dish, per_metre, row.phase_center / per_metre});
    }
    for (auto _ : state) {
        double z = best_band_position(members, 1e-7);
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(BM_FeedeffBandPosition)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
