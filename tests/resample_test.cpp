#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "model/feedphase.h"

namespace {

// Takes over the console streams and the fatal exit for one test.
class Resample : public analysis_fixture {
protected:

    // Loads points as the reader would leave them for file number npatt.
    void load(int npatt, const std::vector<double>& ang, const std::vector<double>& ratio,
              const std::vector<double>& radians)
    {
        g.npatt = npatt;
        g.in_count = static_cast<int>(ang.size());
        for (size_t i = 0; i < ang.size(); ++i) {
            g.in_ang[i] = ang[i];
            g.in_ratio[i] = ratio[i];
            g.in_radians[i] = radians[i];
        }
    }

};

}  // namespace

TEST_F(Resample, EachPlaneFillsOnlyItsOwnTables)
{
    std::vector<double> ang, ratio, rad;
    for (int a = 0; a <= 180; a += 4) {
        ang.push_back(a);
        ratio.push_back(1.0 / (1.0 + a * a / 900.0));
        rad.push_back(-0.001 * a * a / 50.0);
    }
    load(1, ang, ratio, rad);
    g.amp_interpolate();
    g.phi_interpolate();
    for (size_t j = 0; j < ang.size(); ++j) {
        int deg = static_cast<int>(ang[j]);
        EXPECT_EQ(g.Ep[deg], ratio[j]) << deg;
        EXPECT_EQ(g.Ephi_in[deg], rad[j]) << deg;
    }
    for (int i = 0; i < max_ang; ++i) {
        EXPECT_EQ(g.Hp[i], 0.0);
        EXPECT_EQ(g.Hphi_in[i], 0.0);
    }
    // Between the knots the spline stays close to the smooth curve.
    EXPECT_NEAR(g.Ep[30], 0.5, 1e-3);
    EXPECT_NEAR(g.Ephi_in[30], -0.018, 1e-6);

    angle_table e_power = g.Ep;
    angle_table e_phase = g.Ephi_in;
    for (double& r : ratio)
        r *= 0.5;
    load(2, ang, ratio, rad);
    g.amp_interpolate();
    g.phi_interpolate();
    EXPECT_EQ(g.Ep, e_power);
    EXPECT_EQ(g.Ephi_in, e_phase);
    EXPECT_EQ(g.Hp[40], ratio[10]);
    EXPECT_EQ(g.Hphi_in[40], rad[10]);
    EXPECT_EQ(err_.str(), "");
}

// Data on the line 1 - angle/170 out to 90 degrees: the extrapolated line
// crosses zero at 170, and the small negative values beyond become 1e-06.
TEST_F(Resample, ExtrapolationAndSmallNegativeOvershoots)
{
    std::vector<double> ang = {0, 30, 60, 90};
    std::vector<double> ratio, rad(4, 0.0);
    for (double a : ang)
        ratio.push_back(1.0 - a / 170.0);
    load(1, ang, ratio, rad);
    g.amp_interpolate();
    for (int i = 0; i <= 168; ++i)
        EXPECT_NEAR(g.Ep[i], 1.0 - i / 170.0, 1e-12) << i;
    for (int i = 171; i <= 180; ++i)
        EXPECT_EQ(g.Ep[i], 1e-06) << i;
    EXPECT_EQ(err_.str(), "");
}

TEST_F(Resample, ExactZeroStaysZero)
{
    load(2, {0, 10, 20, 40}, {1.0, 0.0, 1.0, 1.0}, {0, 0, 0, 0});
    g.amp_interpolate();
    EXPECT_EQ(g.Hp[10], 0.0);
    EXPECT_EQ(g.Hp[20], 1.0);
}

// The line 1 - angle/95: -0.095 at 104 degrees is an overshoot, -0.105 at
// 105 is bogus and is the only angle reported.
TEST_F(Resample, PowerAtOrBelowMinusOneTenthStops)
{
    std::vector<double> ang = {0, 45, 90};
    std::vector<double> ratio;
    for (double a : ang)
        ratio.push_back(1.0 - a / 95.0);
    load(1, ang, ratio, {0, 0, 0});
    EXPECT_EQ(status_of([&] { g.amp_interpolate(); }), 1);
    EXPECT_EQ(err_.str(), " Bogus interpolation at 105degrees\n");
    EXPECT_EQ(g.Ep[104], 1e-06);
}

TEST_F(Resample, NonFiniteSplinesStopWithAMessage)
{
    // Slopes of 1e308 overflow inside the spline.
    load(2, {0, 1, 2}, {1.0, 1e308, 1e308}, {0.0, 0.0, 0.0});
    EXPECT_EQ(status_of([&] { g.amp_interpolate(); }), 1);
    EXPECT_EQ(err_.str(),
              "talveros: the H-plane pattern resamples to a power ratio that is out of range at "
              "0 degrees\n");

    err_.str("");
    load(1, {0, 1, 2}, {1.0, 1.0, 1.0}, {0.0, -1e308, 1e308});
    EXPECT_EQ(status_of([&] { g.phi_interpolate(); }), 1);
    EXPECT_EQ(err_.str(),
              "talveros: the E-plane pattern resamples to a phase that is out of range at "
              "0 degrees\n");
}

TEST_F(Resample, TooFewPointsAreRefused)
{
    load(1, {10}, {1.0}, {0.0});
    EXPECT_EQ(status_of([&] { g.amp_interpolate(); }), 1);
    EXPECT_EQ(err_.str(),
              "talveros: the E-plane pattern cannot be resampled: it needs 2 to 181 data points "
              "and has 1\n");
}

TEST_F(Resample, VoltageFromBothPlanes)
{
    struct voltage_case {
        double Ep, Hp, Ephi, Hphi;
        double vfeed, vfeed_phase;
    };
    const double half_pi = 1.5707963267948966;
    const double pi_d = 3.141592653589793;
    const voltage_case cases[] = {
        {0.64, 0.64, 0.0, 0.0, 0.8, 0.8},                 // identical planes: sqrt(Ep)
        {0.64, 0.36, 0.0, 0.0, std::sqrt(0.5), std::sqrt(0.5)},
        {0.5, 0.5, half_pi, -half_pi, 1.0 / std::sqrt(2.0), 0.0},  // r near 0
        {0.64, 0.36, pi_d, pi_d, std::sqrt(0.5), -std::sqrt(0.5)},  // negative r
        {0.5, 0.5, 0.0, pi_d, 1.0 / std::sqrt(2.0), 0.0},
        {0.0, 0.0, 1.0, 2.0, 0.0, 0.0},
    };
    for (const voltage_case& c : cases) {
        g.Ep[7] = c.Ep;
        g.Hp[7] = c.Hp;
        g.Ephi[7] = c.Ephi;
        g.Hphi[7] = c.Hphi;
        g.average_power_to_voltage();
        EXPECT_NEAR(g.vfeed[7], c.vfeed, 1e-15) << c.Ep << " " << c.Ephi;
        EXPECT_NEAR(g.vfeed_phase[7], c.vfeed_phase, 1e-7) << c.Ep << " " << c.Ephi;
    }
    // Beyond 100 degrees the phases stay 0, so the in-phase voltage is the voltage.
    for (int i = 101; i < max_ang; ++i) {
        g.Ep[i] = 0.01 * i;
        g.Hp[i] = 0.02 * i;
    }
    g.average_power_to_voltage();
    for (int i = 101; i < max_ang; ++i)
        EXPECT_EQ(g.vfeed_phase[i], g.vfeed[i]) << i;
}

// Powers whose sum overflows still have a finite mean.
TEST_F(Resample, VoltageOfTheLargestPowersStaysFinite)
{
    g.Ep[33] = 1.5e308;
    g.Hp[33] = 1.7e308;
    g.Ephi[33] = 0.0;
    g.Hphi[33] = 0.0;
    g.average_power_to_voltage();
    EXPECT_DOUBLE_EQ(g.vfeed[33], std::sqrt(1.6e308));
    EXPECT_DOUBLE_EQ(g.vfeed_phase[33], std::sqrt(1.6e308));
    g.Hphi[33] = 3.141592653589793;
    g.average_power_to_voltage();
    EXPECT_DOUBLE_EQ(g.vfeed_phase[33], -std::sqrt(0.1e308));
}
