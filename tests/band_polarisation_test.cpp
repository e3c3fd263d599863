// --band on two-cut NEC-2 output takes the polarisation as a single
// frequency does: a circular helix swept over three frequencies gives at
// each the single frequency's figures, and the JSON names the one taken.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedeff_support.h"
#include "run_program.h"

namespace {

// The bundled helix swept over 1280 to 1300 MHz with both cuts in one RP
// card, of the hand given (a negative length winds it left).
std::string swept_helix(const std::string& dir, bool left)
{
    std::string deck = read_file(std::string(EXAMPLES_DIR) + "/nec2/helix-disc.nec");
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string::size_type at = deck.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        deck.replace(at, from.size(), to);
    };
    replace("FR 0 1 0 0 1296 0", "FR 0 3 0 0 1280 10");
    replace("RP 0 181 1 1000 0 0 1 0\nRP 0 181 1 1000 0 90 1 0", "RP 0 181 2 1000 0 0 1 90");
    if (left)
        replace(" 462.4 ", " -462.4 ");
    write_file(dir + "/sweep.nec", deck);
    run_result r = run_program(program_on_path("nec2c"), {"-i", "sweep.nec", "-o", "sweep.out"},
                               "", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    return "sweep.out";
}

}  // namespace

TEST(BandPolarisation, CircularTwoCutsAsAtOneFrequency)
{
    struct sense {
        bool left;
        const char* pol;  // asked
        const char* taken;
    };
    for (sense c : {sense{false, "auto", "rhcp"}, sense{true, "lhcp", "lhcp"}}) {
        SCOPED_TRACE(c.taken);
        const std::string dir = make_scratch_dir();
        const std::string out = swept_helix(dir, c.left);
        const std::vector<std::string> dish = {"--dish", "3m", "--fd", "0.36", "--pol", c.pol};
        std::vector<std::string> band = {"--nec2", out, "--band", "--format", "csv"};
        band.insert(band.end(), dish.begin(), dish.end());
        run_result b = run_feedeff(band, dir);
        ASSERT_EQ(b.status, 0) << b.err;
        // The rows, then the band's summary after a blank line.
        std::vector<std::string> rows = lines_of(b.out.substr(0, b.out.find("\n\n") + 1));
        ASSERT_EQ(rows.size(), 4u) << b.out;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            std::vector<std::string> f = split(rows[i], ',');
            std::vector<std::string> one = {"--nec2", out, "--format", "csv", "--freq", f[0]};
            one.insert(one.end(), dish.begin(), dish.end());
            run_result s = run_feedeff(one, dir);
            ASSERT_EQ(s.status, 0) << s.err;
            std::vector<std::string> g = split(lines_of(s.out).at(1), ',');
            SCOPED_TRACE(rows[i] + "\n" + lines_of(s.out).at(1));
            EXPECT_EQ(f[5], g[4]);    // spillover
            EXPECT_EQ(f[6], g[5]);    // taper
            EXPECT_EQ(f[7], g[6]);    // polarisation
            EXPECT_EQ(f[17], g[9]);   // the frequency's own aperture efficiency
            EXPECT_EQ(f[16], g[15]);  // at its own centre, mm
        }
        band[band.size() - dish.size() - 1] = "json";
        run_result j = run_feedeff(band, dir);
        EXPECT_NE(j.out.find(std::string("\"polarization\": \"") + c.taken + "\","), std::string::npos)
            << j.out;
    }
}

TEST(BandPolarisation, JsonNamesTheLinearOneTaken)
{
    const std::string dir = model_dir("dipole-disc-band");
    for (const char* pol : {"auto", "x"}) {
        run_result j = run_feedeff({"--nec2", "model.out", "--band", "--dish", "3m", "--fd", "0.4",
                                    "--pol", pol, "--format", "json"},
                                   dir);
        ASSERT_EQ(j.status, 0) << j.err;
        EXPECT_NE(j.out.find("\"polarization\": \"x\","), std::string::npos) << j.out;
    }
}
