// feedeff takes a NEC-2 output's two cuts in memory; they must be, to the
// bit, the cuts of the pattern files nec2cuts writes of it, read back.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dish/cut_pair.h"
#include "farfield/read_cut.h"
#include "feedeff_support.h"
#include "run_program.h"

namespace {

// Equal to the bit: a -0 is not a 0.
void expect_same_values(const std::vector<double>& a, const std::vector<double>& b,
                        const std::string& what)
{
    // A failed ASSERT returns from this helper only, before memcmp could read past the shorter
    // vector; the calling test goes on with its next comparison.
    ASSERT_EQ(a.size(), b.size()) << what;
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0) << what;
}

void expect_same_cut(const plane_cut& in_memory, const plane_cut& from_file, const std::string& what)
{
    expect_same_values(in_memory.angle, from_file.angle, what + " angles");
    expect_same_values(in_memory.db, from_file.db, what + " dB");
    expect_same_values(in_memory.phase, from_file.phase, what + " phases");
}

}  // namespace

TEST(CutPair, EqualsThePatternFilesReadBack)
{
    // The request must ask in memory for what the options ask of nec2cuts, or the two sides would
    // cut different patterns: the last case names 1320 MHz in both.
    struct {
        std::string output;  // a NEC-2 output
        std::vector<std::string> options;
        cut_request request;
    } cases[] = {
        {model_dir("dipole-disc") + "/model.out", {}, {}},
        {model_dir("dipole-reflector") + "/model.out", {}, {}},
        {data_path("nec2/tiny.out"), {}, {}},
        {data_path("nec2/tiny-turned.out"), {}, {}},
        {data_path("nec2/tiny-split.out"), {}, {}},
        {data_path("nec2/tiny-freqs.out"), {"--freq", "1320"}, {polarisation::automatic, true, 1320}},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, so that E.txt and H.txt can't be left over from the case
        // before.
        std::string dir = make_scratch_dir();
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {c.output, "E.txt", "H.txt"});
        run_result cut = run_program(NEC2CUTS_BIN, args, "", dir);
        // Without the files there is nothing to compare, so a failed run ends the whole test here.
        ASSERT_EQ(cut.status, 0) << c.output << ": " << cut.err;
        cut_pair pair = nec_file_cut_pair(c.output, c.request);
        expect_same_cut(pair.e_plane, read_cut_file(dir + "/E.txt", true), c.output + " E");
        expect_same_cut(pair.h_plane, read_cut_file(dir + "/H.txt", true), c.output + " H");
        // Two empty cuts would also compare equal; this makes sure that there was a pattern to
        // compare.
        EXPECT_GT(pair.e_plane.angle.size(), 2u) << c.output;
    }
}
