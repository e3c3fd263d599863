// An offset dish fed by a field file of only the two cuts phi = 0 and 90
// (a NEC-2 output of a circular feed's two RP cards): the cuts made a
// sphere by the BOR1 law of both linear parts give a BOR1 feed's numbers
// of its whole sphere, with a note that other feeds lose their other
// modes.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "feedeff_support.h"
#include "run_program.h"

namespace {

const double pi = 3.14159265358979323846;

// A circularly polarised BOR1 feed, the x feed E_theta = A cos phi,
// E_phi = -B sin phi plus the y feed in quadrature, its phase centre 0.3
// wavelengths toward the dish, as a plain grid over the phi given.
std::string circular_grid(const std::vector<double>& phis)
{
    std::ostringstream out;
    out.precision(12);
    for (int t = 0; t <= 180; ++t) {
        const double th = t * pi / 180;
        const std::complex<double> centre = std::polar(1.0, 2 * pi * 0.3 * std::cos(th));
        const std::complex<double> a = std::pow(std::cos(th / 2), 8) * centre;
        const std::complex<double> b =
            std::pow(std::cos(th / 2), 10) * (1 + 0.2 * std::pow(std::sin(th), 2)) * centre;
        const std::complex<double> j(0, 1);
        for (double p : phis) {
            const double ph = p * pi / 180;
            const std::complex<double> et = (a * std::cos(ph) - j * a * std::sin(ph)) / std::sqrt(2.0);
            const std::complex<double> ep = (-b * std::sin(ph) - j * b * std::cos(ph)) / std::sqrt(2.0);
            out << t << ' ' << p << ' ' << std::abs(et) << ' ' << std::arg(et) * 180 / pi << ' '
                << std::abs(ep) << ' ' << std::arg(ep) * 180 / pi << '\n';
        }
    }
    return out.str();
}

}  // namespace

TEST(OffsetTwoCuts, BorOneFeedGivesItsWholeSpheresNumbers)
{
    const std::string dir = make_scratch_dir();
    std::vector<double> every;
    for (int k = 0; k < 72; ++k)
        every.push_back(5.0 * k);
    write_file(dir + "/sphere.txt", circular_grid(every));
    write_file(dir + "/cuts.txt", circular_grid({0, 90}));
    const std::vector<std::string> offset = {"--offset", "--dish", "3m", "--focal", "1.8m",
                                             "--clearance", "0.2m", "--freq", "10000",
                                             "--format", "csv"};
    auto row = [&](const std::string& file, std::string& err) {
        std::vector<std::string> args = offset;
        args.push_back(file);
        const run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        err = r.err;
        const std::vector<std::string> lines = lines_of(r.out);
        return lines.size() == 2 ? split(lines[1], ',') : std::vector<std::string>();
    };
    std::string sphere_err, cuts_err;
    const std::vector<std::string> whole = row("sphere.txt", sphere_err);
    const std::vector<std::string> cuts = row("cuts.txt", cuts_err);
    ASSERT_EQ(whole.size(), 16u);
    ASSERT_EQ(cuts.size(), 16u);
    EXPECT_EQ(sphere_err, "");
    EXPECT_EQ(cuts_err, "feedeff: note: cuts.txt holds the two cuts phi = 0 and 90, taken as a "
                        "BOR1 feed (each component E(0) cos phi + E(90) sin phi): the power and "
                        "cross-polar field of its other azimuthal modes are left out; a grid over "
                        "phi (NEC-2: RP 0 181 72 1000 0 0 1 5) gives the whole sphere\n");
    // spillover, taper, polarization, phase, aperture: within 0.01 pp
    for (int k = 5; k <= 9; ++k)
        EXPECT_NEAR(std::stod(cuts[k]), std::stod(whole[k]), 1e-4) << k;
    EXPECT_NEAR(std::stod(cuts[11]), 0.3, 1e-3);                      // phase centre
    EXPECT_NEAR(std::stod(cuts[12]), std::stod(whole[12]), 0.05);     // cross-polar dB
    EXPECT_NEAR(std::stod(cuts[13]), std::stod(whole[13]), 1e-3);     // squint, deg
    EXPECT_NE(cuts[13], "");
}

// The bundled helix's NEC-2 output of two cuts, which the offset dish
// refused for a grid of two phi: a circular feed, with the note.
TEST(OffsetTwoCuts, HelixOfTwoCardsIsTaken)
{
    const std::string dir = model_dir("helix-disc");
    const run_result r = run_feedeff({"--offset", "--dish", "3m", "--focal", "1.8m", "--clearance",
                                      "0.2m", "--format", "json", "--nec2", "model.out"},
                                     dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.rfind("feedeff: note: model.out holds the two cuts phi = 0 and 90, taken as a "
                          "BOR1 feed",
                          0),
              0u)
        << r.err;
    EXPECT_NE(r.out.find("\"polarization\": \"rhcp\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"beam_squint\": 0."), std::string::npos) << r.out;
}
