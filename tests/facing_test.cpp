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
    // The output's field taken as auto finds it (linear at -77.2 deg), the
    // cut files' in y.
    auto note = [](const char* theta, const char* db) {
        return std::string("feedeff: note: the feed's strongest radiation is at theta ") + theta +
               " deg (H-plane), " + db +
               " dB above the axis: it does not face the dish; does the model point along +z?\n";
    };
    struct run_case {
        std::vector<std::string> args;
        std::string note;
    };
    const run_case cases[] = {
        {{"--nec2", "x.out", "--fd", "0.4"}, note("87.5", "11.0")},
        {{"--nec2", "x.out", "--fd", "0.4", "--format", "csv"}, note("87.5", "11.0")},
        {{"--offset", "--dish", "3m", "--focal", "1.8m", "--clearance", "0.2m", "E.txt", "H.txt"},
         note("87.8", "11.6")},
    };
    for (const run_case& c : cases) {
        run_result r = run_feedeff(c.args, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.note);
        EXPECT_NE(r.out, "");
    }
    run_result j = run_feedeff({"--nec2", "x.out", "--fd", "0.4", "--format", "json"}, dir);
    EXPECT_NE(j.out.find("  \"off_axis_peak\": {\n    \"theta_deg\": 87.5,\n    \"plane\": \"H-plane\",\n"
                         "    \"above_axis_db\": 11.0,\n    \"note\": \"the feed's strongest "
                         "radiation is at theta 87.5 deg"),
              std::string::npos)
        << j.out;
}
