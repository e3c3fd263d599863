// Times the noise of a feed over the sphere: the sphere's integrals of a
// BOR1 feed on a 1-degree grid, the horizon at one elevation, and T_A at
// one half-angle and elevation from them, as --noise takes them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <vector>

#include "reflector/noise.h"

namespace {

// E- and H-plane fields cos^q(theta / 2) every degree.
std::vector<std::complex<double>> plane(double q)
{
    std::vector<std::complex<double>> field;
    for (int deg = 0; deg <= 180; ++deg)
        field.push_back(std::pow(std::cos(deg * 3.14159265358979323846 / 360), q));
    return field;
}

const std::vector<std::complex<double>> e_plane = plane(8), h_plane = plane(11);

noise_geometry at(double elevation)
{
    noise_geometry g;
    g.elevation = elevation;
    g.cone_half_angle = 64;
    return g;
}

void BM_SphereSums(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sums_of(bor1_power(e_plane, h_plane, 360)));
}
BENCHMARK(BM_SphereSums);

void BM_Horizon(benchmark::State& state)
{
    const sphere_sums s = sums_of(bor1_power(e_plane, h_plane, 360));
    for (auto _ : state)
        benchmark::DoNotOptimize(horizon_of(s, at(30)));
}
BENCHMARK(BM_Horizon);

void BM_AntennaTemperature(benchmark::State& state)
{
    const sphere_sums s = sums_of(bor1_power(e_plane, h_plane, 360));
    const horizon_cut h = horizon_of(s, at(30));
    for (auto _ : state)
        benchmark::DoNotOptimize(antenna_noise_of(s, h, at(30), {290, 5}));
}
BENCHMARK(BM_AntennaTemperature);

}  // namespace

BENCHMARK_MAIN();
