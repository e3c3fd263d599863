/*
 * Builds power and phase tables with a known answer, runs find_phase_center or move_focus on them,
 * and checks the console text, phase_center and the re-referenced Ephi and Hphi. The power tables
 * decide where each plane's edge lies, and the phase at boresight and at that edge decides the
 * estimate. Tests that run the calculation more than once reuse the same g, so a table that is not
 * refilled keeps its earlier values. The captured text is emptied before a run whose messages are
 * compared afresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>

#include "analysis_fixture.h"
#include "model/feedphase.h"

namespace {

// The console as the pattern reader leaves it (fixed, decimal point shown),
// captured, with the fatal exit taken over.
class PhaseCenter : public analysis_fixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first and the number format is applied after it, so every test
        // starts from fixed notation with 4 decimals. A later check for precision 3 therefore
        // shows a change made by the calculation.
        analysis_fixture::SetUp();
        std::cout.unsetf(std::ios::scientific);
        std::cout.setf(std::ios::fixed | std::ios::showpoint);
        std::cout.precision(4);
    }

    // Power 1 out to the degree before edge + 1, then 0.1 exactly.
    static void fill_power(angle_table& p, int last_above)
    {
        // With last_above = 36, entries 0 to 36 hold 1.0 and entry 37 is the first at 0.1, so the
        // edge is reported at 36 degrees. With -1 even the boresight entry is 0.1.
        for (int i = 0; i < max_ang; ++i)
            p[i] = i <= last_above ? 1.0 : 0.1;
    }

    // The phase of a feed whose phase centre lies d wavelengths toward the dish.
    static void fill_phase(angle_table& phi, double d, double offset)
    {
        // The offset is the value at boresight, where 1 - cos 0 = 0, so it cancels from any
        // difference against entry 0. With d = 0.4 the phase at 60 degrees is offset + 0.4 pi.
        for (int i = 0; i < max_ang; ++i)
            phi[i] = offset + 2.0 * pi * d * (1 - std::cos(i / crad));
    }

    int stop_status()
    {
        return status_of([&] { g.find_phase_center(); });
    }
};

}  // namespace

TEST_F(PhaseCenter, QuadraticPhasesGiveTheirCentresAndTheMean)
{
    // Different edges in the two planes show that each estimate uses its own plane's edge angle.
    // The unequal offsets 0.75 and -2.0 must not disturb either estimate.
    fill_power(g.Ep, 36);
    fill_power(g.Hp, 50);
    fill_phase(g.Ephi_in, 0.4, 0.75);
    fill_phase(g.Hphi_in, -0.25, -2.0);
    g.find_phase_center();
    EXPECT_EQ(out_.str(),
              "E-plane 10 dB edge taper is at 36 degrees half-angle\n"
              "H-plane 10 dB edge taper is at 50 degrees half-angle\n"
              " E-plane estimated phase center is 0.400 wavelengths toward dish\n"
              " H-plane estimated phase center is -0.250 wavelengths toward dish\n"
              " Negative phase center is inside feed aperture.\n");
    // The mean of the two planes is (0.4 - 0.25) / 2 = 0.075.
    EXPECT_NEAR(g.phase_center, 0.075, 1e-12);
    EXPECT_EQ(std::cout.precision(), 3);

    // Re-referenced to the mean, both planes keep the rest of their curvature,
    // less the E-plane boresight phase.
    for (int i = 0; i <= 100; ++i) {
        double t = 2.0 * pi * (1 - std::cos(i / crad));
        EXPECT_NEAR(g.Ephi[i], (0.4 - 0.075) * t, 1e-12) << i;
        // The H-plane constant is its own offset less the E-plane one, -2.0 - 0.75 = -2.75. One
        // common reference keeps the phase difference between the planes.
        EXPECT_NEAR(g.Hphi[i], (-0.25 - 0.075) * t - 2.75, 1e-12) << i;
    }
    // The re-referenced tables are filled up to 100 degrees, and the entries after that are
    // expected to be exactly 0.
    for (int i = 101; i < max_ang; ++i) {
        EXPECT_EQ(g.Ephi[i], 0.0);
        EXPECT_EQ(g.Hphi[i], 0.0);
    }
}

// A phase change of 1 radian out to 60 degrees, where 1 - cos = 1/2, is a
// phase centre 1/pi = 0.3183 wavelengths toward the dish.
TEST_F(PhaseCenter, EstimateWorkedByHand)
{
    fill_power(g.Ep, 60);
    fill_power(g.Hp, 60);
    // The step sits exactly on the edge sample, so the estimate is 1 / (2 pi * 1/2) = 1/pi in both
    // planes, and the mean is the same.
    for (int i = 0; i < max_ang; ++i)
        g.Ephi_in[i] = g.Hphi_in[i] = i >= 60 ? 1.0 : 0.0;
    g.find_phase_center();
    EXPECT_NE(out_.str().find(" E-plane estimated phase center is 0.318 wavelengths toward dish\n"),
              std::string::npos)
        << out_.str();
    // Pi is written out here, so the expected value does not depend on the program's own constant.
    // The tolerance is wider than in the other tests to allow for rounded constants.
    EXPECT_NEAR(g.phase_center, 1 / 3.141592653589793, 1e-7);
}

TEST_F(PhaseCenter, EdgeSearchStaysWithinTheTable)
{
    struct edge_case {
        int last_above;  // -1: boresight already at 0.1
        const char* line;
    };
    const edge_case cases[] = {
        {44, "E-plane 10 dB edge taper is at 44 degrees half-angle\n"},
        {179, "E-plane 10 dB edge taper is at 179 degrees half-angle\n"},
        {180, "E-plane 10 dB edge taper is at 180 degrees half-angle\n"},
    };
    // Both planes get a shift of 0.5, so the mean stays 0.5 wherever the E-plane edge falls. The
    // last two cases put that edge at the far end of the angle range.
    for (const edge_case& c : cases) {
        out_.str("");
        fill_power(g.Ep, c.last_above);
        fill_power(g.Hp, 30);
        fill_phase(g.Ephi_in, 0.5, 0.0);
        fill_phase(g.Hphi_in, 0.5, 0.0);
        g.find_phase_center();
        // Just the first line is compared, because the H-plane edge and the estimates follow it in
        // the same text.
        EXPECT_EQ(out_.str().substr(0, std::string(c.line).size()), c.line);
        EXPECT_NEAR(g.phase_center, 0.5, 1e-12) << c.last_above;
    }
}

TEST_F(PhaseCenter, PlanesWithoutAnEstimate)
{
    const std::string boresight_low =
        " phase center cannot be estimated: boresight power is already at or below -10 dB\n";
    const std::string within_one =
        " phase center cannot be estimated: power falls to -10 dB within 1 degree of boresight\n";

    // E-plane at 0.1 on boresight, H-plane estimated: the H-plane estimate alone.
    fill_power(g.Ep, -1);
    fill_power(g.Hp, 40);
    // The E-plane shift of 3.0 is deliberately far from the H-plane's 0.2. If the unusable plane
    // were averaged in, the result would be 1.6 instead of 0.2.
    fill_phase(g.Ephi_in, 3.0, 0.5);
    fill_phase(g.Hphi_in, 0.2, 0.5);
    g.find_phase_center();
    EXPECT_EQ(out_.str(),
              "E-plane 10 dB edge taper is at 0 degrees half-angle\n"
              "H-plane 10 dB edge taper is at 40 degrees half-angle\n"
              " E-plane" + boresight_low +
              " H-plane estimated phase center is 0.200 wavelengths toward dish\n"
              " Negative phase center is inside feed aperture.\n");
    EXPECT_NEAR(g.phase_center, 0.2, 1e-12);

    // H-plane edge at 0 degrees, E-plane estimated: the E-plane estimate alone.
    out_.str("");
    fill_power(g.Ep, 40);
    // The H-plane has power 1 at boresight and 0.1 at 1 degree, so its edge is at 0 degrees. There
    // 1 - cos 0 = 0, and an estimate would divide by zero. The phase tables are still those of the
    // first part.
    fill_power(g.Hp, 0);
    g.find_phase_center();
    EXPECT_EQ(out_.str(),
              "E-plane 10 dB edge taper is at 40 degrees half-angle\n"
              "H-plane 10 dB edge taper is at 0 degrees half-angle\n"
              " E-plane estimated phase center is 3.000 wavelengths toward dish\n"
              " H-plane" + within_one +
              " Negative phase center is inside feed aperture.\n");
    EXPECT_NEAR(g.phase_center, 3.0, 1e-12);

    // Neither: phase centre 0, and the phases are only normalised.
    out_.str("");
    fill_power(g.Ep, 0);
    for (int i = 0; i < max_ang; ++i)
        g.Hp[i] = 0.05;
    g.find_phase_center();
    EXPECT_EQ(out_.str(),
              "E-plane 10 dB edge taper is at 0 degrees half-angle\n"
              "H-plane 10 dB edge taper is at 0 degrees half-angle\n"
              " E-plane" + within_one + " H-plane" + boresight_low +
              " Negative phase center is inside feed aperture.\n");
    EXPECT_EQ(g.phase_center, 0.0);
    EXPECT_EQ(std::cout.precision(), 3);
    // With a phase centre of 0 the shift term vanishes, so subtracting the boresight phase must
    // give exact equality and not just a close value.
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(g.Ephi[i], g.Ephi_in[i] - g.Ephi_in[0]);
    EXPECT_EQ(out_.str().find("nan"), std::string::npos);
}

TEST_F(PhaseCenter, MoveFocusReReferencesBothPlanesToTheEPlaneBoresight)
{
    // Straight-line phases make every entry different, so a value taken from the wrong angle or
    // the wrong plane would show up.
    for (int i = 0; i < max_ang; ++i) {
        g.Ephi_in[i] = 0.3 + 0.01 * i;
        g.Hphi_in[i] = -0.2 - 0.02 * i;
    }
    g.move_focus(0.0);
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(g.Ephi[i], g.Ephi_in[i] - 0.3) << i;
        EXPECT_EQ(g.Hphi[i], g.Hphi_in[i] - 0.3) << i;
    }
    // A shift of 1 wavelength takes 2 pi (1 - cos 60) = pi radians at 60 degrees.
    g.move_focus(1.0);
    // At 60 degrees the inputs are 0.9 and -1.4. Less the E-plane boresight phase of 0.3 they are
    // 0.6 and -1.7, before the shift takes off pi.
    EXPECT_NEAR(g.Ephi[60], 0.6 - 3.1415927, 1e-7);
    EXPECT_NEAR(g.Hphi[60], -1.7 - 3.1415927, 1e-7);
    for (int i = 101; i < max_ang; ++i) {
        EXPECT_EQ(g.Ephi[i], 0.0);
        EXPECT_EQ(g.Hphi[i], 0.0);
    }
}

TEST_F(PhaseCenter, OutOfRangeResultsStopInsteadOfPrintingThem)
{
    // A phase change of 1e306 radians within 1 degree has no finite estimate.
    fill_power(g.Ep, 1);
    fill_power(g.Hp, 30);
    for (int i = 0; i < max_ang; ++i) {
        // The edge is at 1 degree, where 2 pi (1 - cos 1) is about 0.00096. Dividing 1e306 by that
        // gives about 1e309, above the largest double of about 1.8e308.
        g.Ephi_in[i] = i == 0 ? 0.0 : 1e306;
        g.Hphi_in[i] = 0.0;
    }
    EXPECT_EQ(stop_status(), 1);
    EXPECT_EQ(err_.str(),
              "talveros: the E-plane phase-centre estimate is out of range: its phase changes too "
              "much between boresight and the 10 dB edge taper\n");
    EXPECT_EQ(out_.str().find("estimated"), std::string::npos);

    // The first stop left its message in err_, so it is emptied to let the second message be
    // compared whole.
    err_.str("");
    try {
        // 2 pi times 1e308 already exceeds the largest double, so the stop is reported at the
        // first angle, 0 degrees.
        g.move_focus(1e308);
        ADD_FAILURE() << "no stop";
    } catch (const stopped& s) {
        EXPECT_EQ(s.status, 1);
    }
    EXPECT_EQ(err_.str(),
              "talveros: the phase referred to a feed shift of 1e+308 wavelengths is out of range "
              "at 0 degrees\n");
}
