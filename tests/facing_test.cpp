// A feed whose strongest radiation is far from the axis gets a note on
// the error stream and in the JSON; feeds that face the dish get none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedeff_support.h"
#include "run_program.h"

TEST(Facing, BundledFeedsFaceTheDish)
{
    // The whole error stream must be empty, not just free of this note, and the JSON must leave
    // the key out altogether.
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
    // A replace of length 0 inserts the card before the first GS card. If the deck had no such
    // card, find would give npos and replace would throw std::out_of_range, so an unturned helix
    // can't slip through.
    deck.replace(deck.find("GS "), 0, "GM 0 0 0 90 0 0 0 0 0\n");
    write_file(dir + "/x.nec", deck);
    ASSERT_EQ(run_program(program_on_path("nec2c"), {"-i", "x.nec", "-o", "x.out"}, "", dir).status,
              0);
    ASSERT_EQ(run_program(NEC2CUTS_BIN, {"x.out", "E.txt", "H.txt"}, "", dir).status, 0);
    // The output's field taken as auto finds it (linear at -77.2 deg), the
    // cut files' in y.
    auto note = [](const char* theta, const char* db) {
        // The plane is fixed as the H-plane, which all the cases here share; only the angle and
        // the level differ.
        return std::string("feedeff: note: the feed's strongest radiation is at theta ") + theta +
               " deg (H-plane), " + db +
               " dB above the axis: it does not face the dish; does the model point along +z?\n";
    };
    struct run_case {
        std::vector<std::string> args;
        std::string note;
    };
    // The same radiation gives 87.5 deg and 11.0 dB from the output but 87.8 deg and 11.6 dB from
    // the cut files, since the two take the field in different polarisations.
    const run_case cases[] = {
        {{"--nec2", "x.out", "--fd", "0.4"}, note("87.5", "11.0")},
        {{"--nec2", "x.out", "--fd", "0.4", "--format", "csv"}, note("87.5", "11.0")},
        {{"--offset", "--dish", "3m", "--focal", "1.8m", "--clearance", "0.2m", "E.txt", "H.txt"},
         note("87.8", "11.6")},
    };
    for (const run_case& c : cases) {
        run_result r = run_feedeff(c.args, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        // Compared whole, so a second note or a repeat of this one would fail. The status stays 0
        // and the rows are still printed.
        EXPECT_EQ(r.err, c.note);
        EXPECT_NE(r.out, "");
    }
    run_result j = run_feedeff({"--nec2", "x.out", "--fd", "0.4", "--format", "json"}, dir);
    EXPECT_NE(j.out.find("  \"off_axis_peak\": {\n    \"theta_deg\": 87.5,\n    \"plane\": \"H-plane\",\n"
                         "    \"above_axis_db\": 11.0,\n    \"note\": \"the feed's strongest "
                         "radiation is at theta 87.5 deg"),
              std::string::npos)
        << j.out;
    run_result o = run_feedeff({"--offset", "--dish", "3m", "--focal", "1.8m", "--clearance", "0.2m",
                                "--format", "json", "E.txt", "H.txt"},
                               dir);
    EXPECT_NE(o.out.find("  \"off_axis_peak\": {\n    \"theta_deg\": 87.8,\n    \"plane\": \"H-plane\",\n"
                         "    \"above_axis_db\": 11.6,\n"),
              std::string::npos)
        << o.out;
}

// The helix along +x in a band, and a sweep that turns it from +z to +x:
// one note naming the frequencies or the points, the JSON's peak, the
// status of the point that does not face the dish.
TEST(Facing, HelixAlongXInABandAndASweep)
{
    const std::string dir = make_scratch_dir();
    const std::string helix = read_file(std::string(EXAMPLES_DIR) + "/nec2/helix-disc.nec");
    // Changes the first match only. A text that is not found makes replace throw
    // std::out_of_range, so an edited example deck stops the test here instead of running
    // unchanged.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    std::string band = replaced(helix, "GS ", "GM 0 0 0 90 0 0 0 0 0\nGS ");
    // Two frequencies, starting at 1270 MHz in steps of 52: 1270 and 1322 MHz.
    band = replaced(band, "FR 0 1 0 0 1296 0", "FR 0 2 0 0 1270 52");
    // One card for both cuts, 181 theta angles at phi 0 and 90, in place of one card for each phi.
    band = replaced(band, "RP 0 181 1 1000 0 0 1 0\nRP 0 181 1 1000 0 90 1 0\n",
                    "RP 0 181 2 1000 0 0 1 90\n");
    write_file(dir + "/band.nec", band);
    ASSERT_EQ(
        run_program(program_on_path("nec2c"), {"-i", "band.nec", "-o", "band.out"}, "", dir).status,
        0);
    const std::vector<std::string> args = {"--band", "--dish", "3m", "--fd", "0.4", "--nec2",
                                           "band.out"};
    const run_result r = run_feedeff(args, dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "feedeff: note: the feed's strongest radiation is at theta 87.0 deg (mean "
                     "over phi), 11.3 dB above the axis, at 1270 MHz (off the axis so at all 2 "
                     "frequencies of the band): it does not face the dish; does the model point "
                     "along +z?\n");
    // The range holds 1322 MHz but not 1270, so the note names a single frequency and drops the
    // count of those off the axis.
    const run_result one =
        run_feedeff({"--band", "1300:1400", "--dish", "3m", "--fd", "0.4", "--nec2", "band.out"},
                    dir);
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.err.find(" dB above the axis, at 1322 MHz: it does not face the dish;"),
              std::string::npos)
        << one.err;
    std::vector<std::string> json_args = args;
    json_args.insert(json_args.end(), {"--format", "json"});
    const run_result j = run_feedeff(json_args, dir);
    EXPECT_EQ(j.status, 0);
    EXPECT_NE(j.out.find("  \"off_axis_peak\": {\n    \"theta_deg\": 87.0,\n    \"plane\": \"mean "
                         "over phi\",\n    \"above_axis_db\": 11.3,\n    \"note\": \"the feed's "),
              std::string::npos)
        << j.out;
    // The closing braces are part of the text: the list of frequencies must end the peak's object,
    // and that object must end the document.
    EXPECT_NE(j.out.find("    \"frequencies_mhz\": [\n      1270.0,\n      1322.0\n    ]\n  }\n}"),
              std::string::npos)
        << j.out;

    // {tilt} stands where the fixed 90 stood above, and --vary fills it in: 0 leaves the helix
    // along +z, 90 lays it along +x.
    write_file(dir + "/tilt.nec", replaced(helix, "GS ", "GM 0 0 0 {tilt} 0 0 0 0 0\nGS "));
    const run_result s = run_program(
        FEEDSWEEP_BIN, {"tilt.nec", "--vary", "tilt=0,90", "--quiet", "--fd", "0.4", "--format", "csv"},
        "", dir);
    EXPECT_EQ(s.status, 0) << s.err;
    // The sweep still ends with status 0, and its note counts only the turned point: 1 of 2.
    EXPECT_NE(s.err.find("feedsweep: note: the feed's strongest radiation is more than 45 deg off "
                         "the axis and more than 3 dB above it at 1 of the 2 points, tilt 90 (the "
                         "status says where): the feed does not face the dish; does the model "
                         "point along +z?\n"),
              std::string::npos)
        << s.err;
    const std::vector<std::string> rows = lines_of(s.out);
    // A header and one row for each of the two tilts.
    ASSERT_EQ(rows.size(), 3u) << s.out;
    // The status is the last column, so a row ending in a comma has an empty one: at tilt 0 the
    // feed faces the dish.
    EXPECT_EQ(rows[1].back(), ',') << rows[1];
    // The status holds a comma itself and so is quoted in the CSV. Its angle and level are those
    // of the helix turned by a fixed 90 degrees in the test before.
    EXPECT_NE(rows[2].find(",\"off the axis: theta 87.5 deg (H-plane), 11.0 dB above the axis\""),
              std::string::npos)
        << rows[2];
}
