// A feed whose strongest radiation is far from the axis gets a note on
// the error stream and in the JSON; feeds that face the dish get none.

#include <gtest/gtest.h>

#include <string>

#include "feedeff_support.h"
#include "run_program.h"

TEST(Facing, BundledFeedsFaceTheDish)
{
    for (const char* model : {"dipole-disc", "dipole-reflector", "helix-disc"}) {
        SCOPED_TRACE(model);
        const std::string dir = model_dir(model);
        run_result r = run_feedeff({"--nec2", "model.out"}, dir);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        run_result j = run_feedeff({"--nec2", "model.out", "--format", "json"}, dir);
        EXPECT_EQ(j.out.find("off_axis_peak"), std::string::npos);
    }
}

// The bundled helix turned by 90 degrees about y, so that it points along
// +x: a note in every mode, the rows as they are.
TEST(Facing, HelixAlongXIsNamed)
{
    const std::string dir = make_scratch_dir();
    std::string deck = read_file(std::string(EXAMPLES_DIR) + "/nec2/helix-disc.nec");
    deck.replace(deck.find("GS "), 0, "GM 0 0 0 90 0 0 0 0 0\n");
    write_file(dir + "/x.nec", deck);
    ASSERT_EQ(run_program(program_on_path("nec2c"), {"-i", "x.nec", "-o", "x.out"}, "", dir).status,
              0);
    ASSERT_EQ(run_program(NEC2CUTS_BIN, {"x.out", "E.txt", "H.txt"}, "", dir).status, 0);
    const std::string note =
        "feedeff: note: the feed's strongest radiation is at theta 87.8 deg (H-plane), 11.6 dB "
        "above the axis: it does not face the dish; does the model point along +z?\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--fd", "0.4"},
          std::vector<std::string>{"--fd", "0.4", "--format", "csv"},
          std::vector<std::string>{"--offset", "--dish", "3m", "--focal", "1.8m", "--clearance",
                                   "0.2m", "E.txt", "H.txt"}}) {
        std::vector<std::string> all =
            args.back() == "H.txt" ? std::vector<std::string>{} : std::vector<std::string>{"--nec2", "x.out"};
        all.insert(all.end(), args.begin(), args.end());
        run_result r = run_feedeff(all, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, note);
        EXPECT_NE(r.out, "");
    }
    run_result j = run_feedeff({"--nec2", "x.out", "--fd", "0.4", "--format", "json"}, dir);
    EXPECT_NE(j.out.find("  \"off_axis_peak\": {\n    \"theta\": 87.8,\n    \"plane\": \"H-plane\",\n"
                         "    \"above_axis_db\": 11.6,\n    \"note\": \"the feed's strongest "
                         "radiation is at theta 87.8 deg"),
              std::string::npos)
        << j.out;
}
