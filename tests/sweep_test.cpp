#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "analysis_fixture.h"
#include "model/feedphase.h"

namespace {

class Sweep : public analysis_fixture {
protected:
    // Unequal planes with phases that curve away, and phases beyond 100
    // degrees that no shift re-references.
    static void load(feedphase& f)
    {
        f.refl_dia = 10.0;
        f.feed_dia = 1.5;
        for (int i = 0; i < max_ang; ++i) {
            const double t = i / crad;
            f.Ep[i] = std::pow(std::cos(t / 2), 12) + 1e-4;
            f.Hp[i] = std::pow(std::cos(t / 2), 8) + 2e-4;
            f.Ephi_in[i] = 0.4 * t * t - 0.05 * t;
            f.Hphi_in[i] = 0.7 * t * t + 0.02;
            if (i > 100)
                f.Ephi[i] = f.Hphi[i] = 0.3 * (i - 100) / crad;
        }
        f.move_focus(0.25);
        f.average_power_to_voltage();
    }

    // The sweep as a step-by-step loop that makes every voltage at every step.
    static void step_by_step(feedphase& f, double f_ang, int maxshift)
    {
        for (int i = 0; i <= shiftsteps; ++i) {
            double shift = maxshift * (2.0 * i / shiftsteps - 1.0);
            f.move_focus(shift);
            f.average_power_to_voltage();
            f.integrate_one(f_ang, i, shift);
        }
    }
};

template <typename Table>
void expect_same_bits(const Table& got, const Table& want, const char* what)
{
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(std::memcmp(&got[i], &want[i], sizeof got[i]), 0)
            << what << "[" << i << "]: " << got[i] << " against " << want[i];
}

}  // namespace

// The sweep makes only the voltages its integral reads at each step; its
// results, and the state it leaves, have the bits of the full computation.
TEST_F(Sweep, GivesTheBitsOfTheStepByStepSweep)
{
    const struct {
        double f_ang;
        int maxshift;
    } cases[] = {{0.5, 1}, {30.0, 4}, {60.0, 4}, {100.5, 16}, {179.5, 1000}, {180.0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("half-angle " + std::to_string(c.f_ang) + ", maximum shift " +
                     std::to_string(c.maxshift));
        feedphase want;
        load(want);
        step_by_step(want, c.f_ang, c.maxshift);
        feedphase got;
        load(got);
        got.sweep_displacement(c.f_ang, c.maxshift);

        expect_same_bits(got.phase_eff, want.phase_eff, "phase_eff");
        expect_same_bits(got.axial_shift, want.axial_shift, "axial_shift");
        expect_same_bits(got.f_over_D, want.f_over_D, "f_over_D");
        expect_same_bits(got.vfeed, want.vfeed, "vfeed");
        expect_same_bits(got.vfeed_phase, want.vfeed_phase, "vfeed_phase");
        expect_same_bits(got.Ephi, want.Ephi, "Ephi");
        expect_same_bits(got.Hphi, want.Hphi, "Hphi");
    }
    EXPECT_EQ(err_.str(), "");
}

// A half-angle out of range stops the sweep at its first step with the
// message of a single step.
TEST_F(Sweep, RefusesAHalfAngleOutOfRangeAtOnce)
{
    for (double f_ang : {0.0, -3.0, 180.5}) {
        err_.str("");
        load(g);
        EXPECT_EQ(status_of([&] { g.sweep_displacement(f_ang, 4); }), 1);
        std::ostringstream angle;
        angle << f_ang;
        EXPECT_EQ(err_.str(), "talveros: the illumination half-angle " + angle.str() +
                                  " degrees is not greater than 0 and at most 180\n");
    }
}
