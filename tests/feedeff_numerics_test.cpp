#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reflector/cubic_spline.h"
#include "reflector/integrals.h"

namespace {

double cubic(double x) { return 2 - 3 * x + 0.5 * x * x - 0.25 * x * x * x; }

double cubic_integral(double a, double b)
{
    auto F = [](double x) { return 2 * x - 1.5 * x * x + x * x * x / 6 - x * x * x * x / 16; };
    return F(b) - F(a);
}

}  // namespace

// Every bound on or between samples, whole steps odd or even, a single
// step, a fraction of the first or the last: exact for a cubic.
TEST(FeedeffNumerics, IntegralWeightsAreExactForCubics)
{
    for (std::size_t n : {4u, 5u, 6u, 11u}) {
        const double h = 0.3;
        std::vector<double> f(n);
        for (std::size_t i = 0; i < n; ++i)
            f[i] = cubic(i * h);
        const double end = (n - 1) * h;
        const double bounds[][2] = {{0, end},       {0, h},           {0, 3 * h},   {0, 0.4 * h},
                                    {0.2 * h, end}, {0.5 * h, 1.7 * h}, {h, 2 * h}, {end - 0.1 * h, end},
                                    {1.3 * h, 1.3 * h}};
        for (const auto& ab : bounds) {
            SCOPED_TRACE("n " + std::to_string(n) + " over " + std::to_string(ab[0]) + ".." +
                         std::to_string(ab[1]));
            std::vector<double> w = integral_weights(n, h, ab[0], ab[1]);
            ASSERT_LE(w.size(), n);
            double sum = 0;
            for (std::size_t i = 0; i < w.size(); ++i)
                sum += w[i] * f[i];
            EXPECT_NEAR(sum, cubic_integral(ab[0], ab[1]), 1e-13);
        }
        for (double x : {0.0, 0.45 * h, end - 0.2 * h, end})
            EXPECT_NEAR(interpolate(f.data(), n, h, x), cubic(x), 1e-13);
    }
}

// End slopes from the nearest four points let the spline reproduce a cubic
// on uneven knots; with two points it is the line through them.
TEST(FeedeffNumerics, SplineReproducesCubicsAndLines)
{
    const std::vector<double> x = {-1, 0, 0.5, 2, 2.2, 4, 7};
    std::vector<double> y;
    for (double v : x)
        y.push_back(cubic(v));
    std::vector<double> at = {-1, -0.3, 0.25, 1, 2.1, 3.3, 6.9, 7};
    std::vector<double> out;
    spline_values(x, y, spline_bends(x, y), at, out);
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(out[i], cubic(at[i]), 1e-12) << at[i];

    const std::vector<double> x2 = {0, 180};
    const std::vector<double> y2 = {1, -2};
    spline_values(x2, y2, spline_bends(x2, y2), {0, 45, 180}, out);
    EXPECT_DOUBLE_EQ(out[1], 0.25);
    EXPECT_DOUBLE_EQ(out[2], -2);
}
