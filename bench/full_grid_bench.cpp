// Times the analysis of a full grid, 181 theta x 360 phi every degree,
// against the two-cut analysis of the same feed's phi = 0 and 90 cuts,
// each with its 15 rows at 20..90 degrees at their best phase centres.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "farfield/bor1.h"
#include "reflector/efficiency.h"
#include "reflector/full_grid.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// Power cos^q(theta) with a -40 dB floor, phase centre d wavelengths
// toward the dish, in talveros' phase sign.
std::complex<double> field_at(int deg, double q, double d)
{
    double t = deg * pi / 180;
    double c = std::cos(t);
    double power = std::fmax(c > 0 ? std::pow(c, q) : 0.0, 1e-4);
    return std::polar(std::sqrt(power), 2 * pi * d * (1 - c));
}

plane_cut cut_of(const std::string& name, double q, double d)
{
    plane_cut cut;
    cut.source = name;
    for (int deg = 0; deg <= 180; ++deg) {
        std::complex<double> v = field_at(deg, q, d);
        cut.angle.push_back(deg);
        cut.db.push_back(-20 * std::log10(std::abs(v)));
        cut.phase.push_back(360 * d * (1 - std::cos(deg * pi / 180)));
    }
    return cut;
}

// The sphere of the same feed, e^{+jwt}: its values the conjugates.
far_field sphere_of(double qe, double de, double qh, double dh)
{
    std::vector<double> theta;
    std::vector<std::complex<double>> a, b;
    for (int deg = 0; deg <= 180; ++deg) {
        theta.push_back(deg);
        a.push_back(std::conj(field_at(deg, qe, de)));
        b.push_back(std::conj(field_at(deg, qh, dh)));
    }
    far_field f = bor1_field(theta, a, b, 1.0, 1296);
    f.source = "sphere";
    return f;
}

const plane_cut e_cut = cut_of("E.txt", 8, -0.25);
const plane_cut h_cut = cut_of("H.txt", 6, -1.0 / 3);
const far_field sphere = sphere_of(8, -0.25, 6, -1.0 / 3);

std::vector<efficiency_row> rows_of(const feed_fields& feed)
{
    dish_setup dish;
    dish.dish = 10.0;
    dish.feed_dia = 1.5;
    std::vector<efficiency_row> rows;
    for (int deg = 20; deg <= 90; deg += 5)
        rows.push_back(efficiency_at(feed, deg, dish));
    return rows;
}

void BM_TwoCutRows(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<efficiency_row> rows = rows_of(resample_feed(e_cut, h_cut));
        benchmark::DoNotOptimize(rows.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TwoCutRows)->Unit(benchmark::kMicrosecond);

void BM_FullGridRows(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<efficiency_row> rows = rows_of(grid_feed(sphere, 0, polarisation::x));
        benchmark::DoNotOptimize(rows.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullGridRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
