#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "model/feedphase.h"

namespace {

const double pi_d = 3.141592653589793;

class Integrate : public analysis_fixture {
protected:
    void SetUp() override
    {
        analysis_fixture::SetUp();
        g.refl_dia = 10.0;
        g.feed_dia = 0.0;
    }

    // Both planes with the same power pattern and phase 0, as the driver
    // leaves them before integrating.
    void feed(const std::function<double(int)>& power)
    {
        for (int i = 0; i < max_ang; ++i)
            g.Ep[i] = g.Hp[i] = power(i);
        g.move_focus(0.0);
        g.average_power_to_voltage();
    }

    // The printed row of one half-angle.
    std::string row(int ang) const
    {
        std::string text = out_.str();
        size_t at = text.find("\n  " + std::to_string(ang) + "    ");
        if (at == std::string::npos)
            return "";
        return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    }
};

// Simpson's rule with n (even) steps.
double simpson(const std::function<double(double)>& f, double a, double b, int n)
{
    double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int k = 1; k < n; ++k)
        sum += f(a + k * h) * (k % 2 ? 4 : 2);
    return sum * h / 3;
}

// cos^q power out to 90 degrees, nothing behind; kept above 0 at the rim.
double cos_q_power(int q, int degrees)
{
    return degrees > 90 ? 0.0 : std::max(std::pow(std::cos(degrees * pi_d / 180), q), 1e-300);
}

}  // namespace

TEST_F(Integrate, UniformFeedTable)
{
    feed([](int) { return 1.0; });
    g.integrate_pattern();
    const std::string text = out_.str();
    const std::string head =
        "\n\n"
        "  Half   f/D       Edge     -----------------EFFICIENCIES-------------\n"
        " Angle            Illum     TOTAL    Illum     Spillover  Blockage  Phase\n"
        "\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(row(90), "  90    0.250   0.00 dB    48.04%   96.09%     50.00%    100.00%    48.04%");
    EXPECT_EQ(row(60), "  60    0.433   0.00 dB    24.83%   99.31%     25.00%    100.00%    24.83%");

    const char* f_over_D[] = {"1.418", "1.128", "0.933", "0.793", "0.687",
                              "0.604", "0.536", "0.480", "0.433", "0.392",
                              "0.357", "0.326", "0.298", "0.273", "0.250"};
    for (int r = 0; r < 15; ++r) {
        int ang = 20 + 5 * r;
        EXPECT_EQ(row(ang).substr(0, 13), "  " + std::to_string(ang) + "    " + f_over_D[r]);
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 2 + 1 + 15);
    EXPECT_EQ(std::cout.precision(), 2);
}

TEST_F(Integrate, TablesOutsideTheHalfAnglesStayZeroOrUntouched)
{
    for (int i = 0; i <= shiftsteps; ++i)
        g.phase_eff[i] = 7.0;
    for (int i = 0; i <= 90; ++i)
        g.f_over_D[i] = g.efficiency[i] = g.illum_eff[i] = 7.0;
    feed([](int i) { return std::exp(-i / 30.0); });
    g.integrate_pattern();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(g.f_over_D[i], 0.0);
        EXPECT_EQ(g.efficiency[i], 0.0);
        EXPECT_EQ(g.illum_eff[i], 0.0);
        EXPECT_EQ(g.spill_eff[i], 0.0);
        EXPECT_EQ(g.blockage_eff[i], 0.0);
        EXPECT_EQ(g.phase_eff[i], 0.0);
    }
    for (int i = 91; i <= shiftsteps; ++i)
        EXPECT_EQ(g.phase_eff[i], 7.0);
    for (int ang = 20; ang <= 90; ++ang) {
        // No feed, no blockage: the total is illumination times spillover.
        EXPECT_EQ(g.blockage_eff[ang], 1.0) << ang;
        EXPECT_NEAR(g.efficiency[ang], g.illum_eff[ang] * g.spill_eff[ang], 1e-15);
        // With phase 0 the in-phase voltage is the voltage.
        EXPECT_DOUBLE_EQ(g.phase_eff[ang], g.efficiency[ang]);
    }
}

// A feed 1 wavelength across before a dish of 10: at the half-angle 60
// (f/D 0.433, focal length 4.33) it is seen under atan(0.5 / 4.33) = 6.59
// degrees, so the intervals up to 6 degrees are shadowed. A feed as large as
// 1000 shadows all but the 90-degree dish.
TEST_F(Integrate, FeedBlockage)
{
    feed([](int i) { return std::pow(std::cos(i * pi_d / 180), 6) + 1e-4; });
    g.feed_dia = 1.0;
    g.integrate_pattern();
    double in1_sum_all = 0.0, in1_sum_lit = 0.0;
    for (int i = 1; i <= 60; ++i) {
        double u = (g.vfeed[i - 1] + g.vfeed[i]) * 0.5;
        double w = std::tan(0.5 * (i - 0.5) * pi_d / 180) * u;
        in1_sum_all += w;
        if (i > 6)
            in1_sum_lit += w;
    }
    EXPECT_NEAR(g.blockage_eff[60], std::pow(in1_sum_lit / in1_sum_all, 2), 1e-9);
    EXPECT_NEAR(g.efficiency[60], g.illum_eff[60] * g.spill_eff[60] * g.blockage_eff[60], 1e-15);

    out_.str("");
    g.feed_dia = 1000.0;
    g.integrate_pattern();
    for (int ang = 20; ang <= 85; ang += 5) {
        std::string r = row(ang);
        std::string pct[5];
        std::istringstream cells(r.substr(r.find("dB") + 2));
        for (std::string& p : pct)
            cells >> p;
        EXPECT_EQ(pct[0], "0.00%") << r;  // TOTAL
        EXPECT_EQ(pct[3], "0.00%") << r;  // Blockage
        EXPECT_EQ(pct[4], "0.00%") << r;  // Phase
        EXPECT_NE(pct[1], "0.00%") << r;
    }
    EXPECT_GT(g.efficiency[90], 0.0);
}

TEST_F(Integrate, ZeroVoltageAtAHalfAngleStops)
{
    feed([](int i) { return i == 45 ? 0.0 : 1.0; });
    EXPECT_EQ(status_of([&] { g.integrate_pattern(); }), 1);
    EXPECT_EQ(err_.str(), " illegal log()");
    EXPECT_EQ(out_.str(), "");

    err_.str("");
    EXPECT_EQ(status_of([&] { g.integrate_one(45.9, 3, 0.0); }), 1);
    EXPECT_EQ(err_.str(), " illegal log()");
}

// The efficiencies do not depend on the scale of the voltage: patterns
// 2^k times as strong give the very same bits, also where the squares and
// sums of the voltage would overflow or underflow.
TEST_F(Integrate, ScaleOfTheFeedChangesNoEfficiency)
{
    auto load = [&](int k) {
        for (int i = 0; i < max_ang; ++i) {
            g.vfeed[i] = std::ldexp(std::exp(-i / 50.0), k);
            g.vfeed_phase[i] = g.vfeed[i] * std::cos(i / 40.0);
        }
    };
    auto results = [&] {
        std::vector<double> r;
        for (const half_angle_table* t :
             {&g.f_over_D, &g.efficiency, &g.illum_eff, &g.spill_eff, &g.blockage_eff})
            r.insert(r.end(), t->begin(), t->end());
        r.insert(r.end(), g.phase_eff.begin(), g.phase_eff.begin() + 91);
        return r;
    };
    g.feed_dia = 0.8;
    load(0);
    g.integrate_pattern();
    const std::vector<double> reference = results();
    g.integrate_one(33.3, 5, 0.0);
    const double one_reference = g.phase_eff[5];

    for (int k : {510, 300, -300, -540}) {
        load(k);
        g.integrate_pattern();
        EXPECT_EQ(results(), reference) << "2^" << k;
        g.integrate_one(33.3, 5, 0.0);
        EXPECT_EQ(g.phase_eff[5], one_reference) << "2^" << k;
    }
    const std::string text = out_.str();
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
}

// A feed whose power within the dish is 2^-1200 of the rest cannot be
// integrated in doubles.
TEST_F(Integrate, PowerVanishingWithinTheDishStops)
{
    for (int i = 0; i < max_ang; ++i)
        g.vfeed[i] = g.vfeed_phase[i] = i <= 100 ? std::ldexp(1.0, -600) : 1.0;
    EXPECT_EQ(status_of([&] { g.integrate_pattern(); }), 1);
    EXPECT_EQ(err_.str(),
              "talveros: the feed power within the half-angle 20 degrees is too small against its "
              "total to integrate\n");
    EXPECT_EQ(out_.str(), "");

    // The sweep's in-phase sum only vanishes, and gives 0.
    g.integrate_one(30.5, 0, 0.0);
    EXPECT_EQ(g.phase_eff[0], 0.0);
}

// 62.5 degrees sums the intervals up to 62 degrees and takes K and f/D
// from tan(31.25 degrees).
TEST_F(Integrate, OneHalfAngleOfTheSweep)
{
    feed([](int) { return 1.0; });
    for (int i = 0; i <= 90; ++i)
        g.f_over_D[i] = 5.0;
    g.integrate_one(62.5, 7, -1.25);

    const double t = std::tan(31.25 * pi_d / 180);
    double numv = 0.0, denom = 0.0;
    for (int i = 1; i <= 180; ++i) {
        double theta = (i - 0.5) * pi_d / 180;
        if (i <= 62)
            numv += std::tan(theta / 2);
        denom += std::sin(theta);
    }
    double h = pi_d / 180;
    EXPECT_NEAR(g.phase_eff[7], 2 / (t * t) * std::pow(numv * h, 2) / (denom * h), 1e-8);
    EXPECT_NEAR(g.f_over_D[7], 1 / (4 * t), 1e-9);
    EXPECT_EQ(g.axial_shift[7], -1.25);
    EXPECT_EQ(g.f_over_D[6], 5.0);
    EXPECT_EQ(g.f_over_D[8], 5.0);

    // Steps 91..100 leave f/D alone.
    g.integrate_one(62.5, 95, 0.5);
    EXPECT_DOUBLE_EQ(g.phase_eff[95], g.phase_eff[7]);
    EXPECT_EQ(g.axial_shift[95], 0.5);
    EXPECT_EQ(g.f_over_D[90], 5.0);
    EXPECT_EQ(out_.str(), "");
}

// Below 1 degree nothing of the pattern is summed: the efficiency is 0 and
// the f/D that of the exact half-angle, or the largest double once that
// overflows.
TEST_F(Integrate, TinyHalfAnglesStayFinite)
{
    feed([](int) { return 1.0; });
    struct tiny_case {
        double f_ang;
        double f_over_D;  // 0: the largest double
    };
    const tiny_case cases[] = {
        {0.999, 1 / (4 * std::tan(0.999 * pi_d / 360))},
        {1e-6, 28.64788975654116 / 1e-6},
        {1e-300, 28.64788975654116 / 1e-300},
        {1e-308, 0.0},
        {std::numeric_limits<double>::denorm_min(), 0.0},
    };
    for (const tiny_case& c : cases) {
        g.phase_eff[4] = 9.0;
        g.integrate_one(c.f_ang, 4, 0.5);
        EXPECT_EQ(g.phase_eff[4], 0.0) << c.f_ang;
        ASSERT_TRUE(std::isfinite(g.f_over_D[4])) << c.f_ang;
        if (c.f_over_D == 0.0)
            EXPECT_EQ(g.f_over_D[4], std::numeric_limits<double>::max()) << c.f_ang;
        else
            EXPECT_NEAR(g.f_over_D[4] / c.f_over_D, 1.0, 1e-8) << c.f_ang;
    }
}

TEST_F(Integrate, SweepArgumentsOutsideTheTablesStop)
{
    feed([](int) { return 1.0; });
    struct bad_case {
        double f_ang;
        int index;
        const char* message;
    };
    const bad_case cases[] = {
        {0.0, 0, "the illumination half-angle 0 degrees is not greater than 0 and at most 180"},
        {-3.0, 0, "the illumination half-angle -3 degrees is not greater than 0 and at most 180"},
        {181.0, 0, "the illumination half-angle 181 degrees is not greater than 0 and at most 180"},
        {30.0, -1, "sweep step -1 is outside 0 to 100"},
        {30.0, 101, "sweep step 101 is outside 0 to 100"},
    };
    for (const bad_case& c : cases) {
        err_.str("");
        EXPECT_EQ(status_of([&] { g.integrate_one(c.f_ang, c.index, 0.0); }), 1);
        EXPECT_EQ(err_.str(), std::string("talveros: ") + c.message + "\n");
    }
}

// The sweep of a feed whose phase centre lies 0.5 wavelengths toward the
// dish peaks at that shift, where the phase loss vanishes.
TEST_F(Integrate, SweepPeaksAtThePhaseCentre)
{
    const double d = 0.5;
    for (int i = 0; i < max_ang; ++i) {
        g.Ep[i] = g.Hp[i] = std::pow(std::cos(i * pi_d / 180), 8) + 1e-5;
        g.Ephi_in[i] = g.Hphi_in[i] = 2.0 * pi * d * (1 - std::cos(i / crad));
    }
    g.move_focus(d);
    g.average_power_to_voltage();
    g.integrate_pattern();
    const double in_focus = g.efficiency[40];

    const int maxshift = 2;
    int best = 0;
    for (int i = 0; i <= shiftsteps; ++i) {
        double shift = maxshift * (2.0 * i / shiftsteps - 1.0);
        g.move_focus(shift);
        g.average_power_to_voltage();
        g.integrate_one(40.0, i, shift);
        if (g.phase_eff[i] > g.phase_eff[best])
            best = i;
    }
    EXPECT_NEAR(g.axial_shift[best], d, 0.5 * maxshift / 50.0 + 1e-12);
    EXPECT_NEAR(g.phase_eff[best], in_focus, 2e-3);
    EXPECT_LT(g.phase_eff[0], 0.5 * in_focus);
    EXPECT_LT(g.phase_eff[shiftsteps], 0.5 * in_focus);
}

// cos^q(theta) power feeds against the textbook aperture-efficiency
// integrals, taken here with a fine Simpson rule:
//   illumination = 2 cot^2(t0/2) [int_0^t0 v tan(t/2)]^2 / int_0^t0 v^2 sin t
//   spillover    = int_0^t0 v^2 sin t / int_0^pi v^2 sin t = 1 - cos^(q+1) t0
// with the voltage v = cos^(q/2) t. The program takes each integral of w v
// (or w v^2) as a 1-degree midpoint rule on the mean voltage of each
// interval. That mean exceeds the midpoint voltage by h^2/8 v'', and the
// midpoint rule falls short of the integral by h^2/24 int (w v)''; to order
// h^2 the sums therefore err by
//   h^2 (int w v'' / 8 - [(w v)'] / 24)  and  h^2 (int w v v'' / 4 - [(w v^2)'] / 24),
// integrated by parts below so that only first derivatives appear. The
// program's efficiencies must differ from the textbook values by just that.
TEST_F(Integrate, CosQFeedsAgreeWithTheTextbookIntegrals)
{
    const double h = pi_d / 180;
    for (int q = 2; q <= 20; ++q) {
        const double p = q / 2.0;
        auto v = [p](double t) { return std::pow(std::cos(t), p); };
        auto dv = [p](double t) { return -p * std::pow(std::cos(t), p - 1) * std::sin(t); };
        auto w = [](double t) { return std::tan(t / 2); };
        auto dw = [](double t) { return 0.5 / std::pow(std::cos(t / 2), 2); };
        auto aperture = [&](double t) { return v(t) * w(t); };

        // Leading errors of the 1-degree sums of v tan(t/2) and v^2 sin t up to t0.
        auto num_error = [&](double t0) {
            double wv2 = w(t0) * dv(t0) - w(0) * dv(0) -
                         simpson([&](double t) { return dw(t) * dv(t); }, 0, t0, 2000);
            double ends = (dw(t0) * v(t0) + w(t0) * dv(t0)) - (dw(0) * v(0) + w(0) * dv(0));
            return h * h * (wv2 / 8 - ends / 24);
        };
        auto power_error = [&](double t0) {
            auto f = [&](double t) { return std::sin(t) * v(t) * dv(t); };
            double wvv2 = f(t0) - f(0) -
                          simpson([&](double t) {
                              return (std::cos(t) * v(t) + std::sin(t) * dv(t)) * dv(t);
                          }, 0, t0, 2000);
            auto d_power = [&](double t) {
                return std::cos(t) * v(t) * v(t) + 2 * std::sin(t) * v(t) * dv(t);
            };
            return h * h * (wvv2 / 4 - (d_power(t0) - d_power(0)) / 24);
        };

        out_.str("");
        feed([q](int i) { return cos_q_power(q, i); });
        g.integrate_pattern();

        const double total = 1.0 / (q + 1);
        const double total_err = power_error(pi_d / 2);
        for (int ang = 20; ang <= 90; ang += 5) {
            const double t0 = ang * h;
            const double num = simpson(aperture, 0, t0, 2000);
            const double deni = (1 - std::pow(std::cos(t0), q + 1)) / (q + 1);
            const double illum = 2 / std::pow(std::tan(t0 / 2), 2) * num * num / deni;
            const double spill = deni / total;

            const double deni_err = power_error(t0);
            const double illum_shift = illum * (2 * num_error(t0) / num - deni_err / deni);
            const double spill_shift = spill * (deni_err / deni - total_err / total);
            const double illum_tol = 0.1 * std::fabs(illum_shift) + 2e-7;
            const double spill_tol = 0.1 * std::fabs(spill_shift) + 2e-7;

            EXPECT_NEAR(g.illum_eff[ang] - illum, illum_shift, illum_tol)
                << "q " << q << " ang " << ang;
            EXPECT_NEAR(g.spill_eff[ang] - spill, spill_shift, spill_tol)
                << "q " << q << " ang " << ang;
            EXPECT_NEAR(g.efficiency[ang], illum * spill,
                        std::fabs(illum_shift) + std::fabs(spill_shift) + illum_tol + spill_tol)
                << "q " << q << " ang " << ang;
        }
    }
}

// The best illumination times spillover of a cos^q feed is the textbook
// 81-83 %, with the feed about 8 to 10 dB down at the rim, about 11 dB once
// the path loss to the rim, (1 + cos t0) / 2 in voltage, is added.
TEST_F(Integrate, BestCosQEfficiencyIsTheTextbookOptimum)
{
    for (int q = 2; q <= 20; ++q) {
        feed([q](int i) { return cos_q_power(q, i); });
        g.integrate_pattern();
        int best = 20;
        for (int ang = 20; ang <= 90; ++ang)
            if (g.illum_eff[ang] * g.spill_eff[ang] > g.illum_eff[best] * g.spill_eff[best])
                best = ang;
        double peak = g.illum_eff[best] * g.spill_eff[best];
        double edge = 20 * std::log10(g.vfeed[best]);
        double path = 20 * std::log10((1 + std::cos(best * pi_d / 180)) / 2);
        EXPECT_GE(peak, 0.81) << "q " << q;
        EXPECT_LE(peak, 0.83) << "q " << q;
        EXPECT_GE(edge, -11.0) << "q " << q;
        EXPECT_LE(edge, -7.5) << "q " << q;
        EXPECT_NEAR(edge + path, -11.0, 0.5) << "q " << q;
    }
}
