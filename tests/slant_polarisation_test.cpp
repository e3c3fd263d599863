// A linear feed turned about its axis: --pol auto finds its angle, and
// the full sphere's numbers are the unturned feed's; --pol linear:DEG
// asks for one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedeff_support.h"
#include "run_program.h"

namespace {

// The bundled dipole-reflector as a full sphere (every 5 degrees of phi),
// turned by deg about z, run through nec2c into name.out; with band at
// 1270 and 1322 MHz.
void sphere_model(const std::string& dir, const std::string& name, const char* deg,
                  bool band = false)
{
    std::string deck = read_file(std::string(EXAMPLES_DIR) + "/nec2/dipole-reflector.nec");
    // The GM card has to stand among the geometry cards, so it goes in just before GE; the length
    // 0 makes replace an insertion. It moves the structure in place without copying it. The flat
    // model gets the card too, with 0 degrees, so the two decks differ only in the angle. If the
    // text is not found, find gives npos and replace throws.
    deck.replace(deck.find("GE 0"), 0, std::string("GM 0 0 0 0 ") + deg + " 0 0 0 0\n");
    if (band)
        deck.replace(deck.find("FR 0 1 0 0 1296 0"), 17, "FR 0 2 0 0 1270 52");
    // 17 is the length of the card searched for. The new one asks for 2 frequencies from 1270 MHz
    // in steps of 52, that is 1270 and 1322.
    const std::string cuts = "RP 0 181 1 1000 0 0 1 0\nRP 0 181 1 1000 0 90 1 0\n";
    // The deck's two cuts, phi = 0 and 90, become one grid of 181 thetas by 72 phis; phi runs from
    // 0 to 355, so that 360 does not repeat the first cut.
    deck.replace(deck.find(cuts), cuts.size(), "RP 0 181 72 1000 0 0 1 5\n");
    write_file(dir + "/" + name + ".nec", deck);
    run_result r = run_program(program_on_path("nec2c"),
                               {"-i", name + ".nec", "-o", name + ".out"}, "", dir);
    // A failure here leaves only this helper; the calling test goes on to its own status checks.
    ASSERT_EQ(r.status, 0) << r.err;
}

}  // namespace

// Turns the feed by 30 degrees and holds the whole CSV text to the unturned feed's, so a
// difference in any printed digit fails. It then checks how the table and the JSON name the angle,
// and which angles are refused.
TEST(SlantPolarisation, TurnedFeedGivesTheUnturnedNumbers)
{
    const std::string dir = make_scratch_dir();
    sphere_model(dir, "flat", "0");
    sphere_model(dir, "turned", "30");
    const std::vector<std::string> csv = {"--format", "csv", "--dish", "3m", "--nec2"};
    auto run = [&](std::vector<std::string> more, const std::string& model) {
        std::vector<std::string> args = more;
        args.insert(args.end(), csv.begin(), csv.end());
        // The shared options end in --nec2, so the model has to come last to be its value.
        args.push_back(model);
        return run_feedeff(args, dir);
    };
    run_result flat = run({}, "flat.out");
    ASSERT_EQ(flat.status, 0) << flat.err;
    // The empty list leaves the angle for feedeff to find; the other states the 30 degrees the
    // model was turned by. Both have to lead to the same rows.
    for (const std::vector<std::string>& pol :
         {std::vector<std::string>{}, std::vector<std::string>{"--pol", "linear:30"}}) {
        run_result turned = run(pol, "turned.out");
        ASSERT_EQ(turned.status, 0) << turned.err;
        EXPECT_EQ(turned.out, flat.out);
    }
    run_result table = run_feedeff({"--nec2", "turned.out", "--fd", "0.4"}, dir);
    EXPECT_EQ(table.out.substr(0, table.out.find('\n')),
              "NEC-2 output, full grid, polarisation linear at 30.0 deg (--pol auto: the "
              "strongest co-polar field on the axis), BOR1 content 99.88 %");
    run_result json = run_feedeff({"--nec2", "turned.out", "--fd", "0.4", "--format", "json"}, dir);
    EXPECT_NE(json.out.find("\"polarization\": \"linear:30.0\","), std::string::npos) << json.out;
    // The unturned feed is reported as plain x, not as linear at 0.0 degrees. rfind with position
    // 0 matches only at the start of the text, so this is a test of the prefix.
    run_result unturned = run_feedeff({"--nec2", "flat.out", "--fd", "0.4"}, dir);
    EXPECT_EQ(unturned.out.rfind("NEC-2 output, full grid, polarisation x (--", 0), 0u)
        << unturned.out;

    // err is the start of the expected message: the first case stops before the measured level,
    // while the other two run to the end of their line.
    struct refusal {
        const char* pol;
        std::string err;
    };
    // 120 degrees is a well-formed angle but lies 90 from the feed's 30, where the co-polar field
    // on the axis all but vanishes, so the file is what rules it out. "x" is no number, and 180 is
    // a bound that the allowed range leaves out; these two are refused as options, without naming
    // the file.
    for (const refusal& c :
         {refusal{"linear:120", "feedeff: turned.out: --pol linear:120.0: the feed's co-polar field "
                                "there on the axis is "},
          refusal{"linear:x", "feedeff: --pol linear:DEG takes degrees from x toward y, above -180 "
                              "and below 180, not 'linear:x' (feedeff --help tells the options)\n"},
          refusal{"linear:180", "feedeff: --pol linear:DEG takes degrees from x toward y, above "
                                "-180 and below 180, not 'linear:180' (feedeff --help tells the "
                                "options)\n"}}) {
        SCOPED_TRACE(c.pol);
        run_result r = run_feedeff({"--nec2", "turned.out", "--pol", c.pol}, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.compare(0, c.err.size(), c.err), 0) << r.err;
    }
}

// The same turned feed in a band and in an offset dish: the unturned
// feed's rows, a line naming the angle, and the JSON's polarization.
TEST(SlantPolarisation, TurnedFeedInBandAndOffset)
{
    const std::string dir = make_scratch_dir();
    // The last argument gives both models the two frequencies that --band needs; the offset runs
    // pick one of them.
    sphere_model(dir, "flat", "0", true);
    sphere_model(dir, "turned", "30", true);
    const std::vector<std::string> band = {"--band", "--dish", "3m", "--fd", "0.4", "--feed-dia",
                                           "60mm"};
    // 1322 is the second frequency in the file, 1270 + 52.
    const std::vector<std::string> offset = {"--offset", "--dish", "3m", "--focal", "1.8m",
                                             "--clearance", "0.2m", "--freq", "1322"};
    for (const std::vector<std::string>& mode : {band, offset}) {
        SCOPED_TRACE(mode[0]);
        // Puts the mode's options first, then those of the single run, and the model last as the
        // value of --nec2.
        auto run = [&](std::vector<std::string> more, const std::string& model) {
            std::vector<std::string> args = mode;
            args.insert(args.end(), more.begin(), more.end());
            args.insert(args.end(), {"--nec2", model});
            return run_feedeff(args, dir);
        };
        const run_result flat = run({"--format", "csv"}, "flat.out");
        ASSERT_EQ(flat.status, 0) << flat.err;
        for (const std::vector<std::string>& pol :
             {std::vector<std::string>{}, std::vector<std::string>{"--pol", "linear:30"}}) {
            std::vector<std::string> args = pol;
            args.insert(args.end(), {"--format", "csv"});
            const run_result turned = run(args, "turned.out");
            ASSERT_EQ(turned.status, 0) << turned.err;
            // Finding the angle is reported in the output, not as a note on the error stream.
            EXPECT_EQ(turned.err, "");
            EXPECT_EQ(turned.out, flat.out);
        }
        // Only the offset dish has a plane of symmetry to turn the feed into, so only that mode
        // adds the second half of the line.
        const std::string turned_line =
            std::string("Polarisation linear at 30.0 deg") +
            (mode == offset ? ", the feed turned about its axis into the plane of symmetry" : "");
        const run_result table = run({}, "turned.out");
        // The newline put before the output lets the pattern match on the first line too; with one
        // at each end, it has to be a whole line.
        EXPECT_NE(("\n" + table.out).find("\n" + turned_line +
                                 " (--pol auto: the strongest co-polar field on the axis)\n"),
                  std::string::npos)
            << table.out;
        // With the angle given, the line ends straight after it: the remark on --pol auto belongs
        // only to an angle that feedeff found itself.
        const run_result asked = run({"--pol", "linear:30"}, "turned.out");
        EXPECT_NE(("\n" + asked.out).find("\n" + turned_line + "\n"), std::string::npos)
            << asked.out;
        EXPECT_EQ(asked.out.find("--pol auto"), std::string::npos) << asked.out;
        // The unturned feed's table has no such line: the outputs of x as before.
        EXPECT_EQ(run({}, "flat.out").out.find("Polarisation"), std::string::npos);
        const run_result json = run({"--format", "json"}, "turned.out");
        EXPECT_NE(json.out.find("\"polarization\": \"linear:30.0\""), std::string::npos)
            << json.out;
        // The cross-polar angle, 30 + 90, is refused in both modes with the message of the plain
        // run, and nothing reaches standard output.
        const run_result across = run({"--pol", "linear:120"}, "turned.out");
        EXPECT_EQ(across.status, 1);
        EXPECT_EQ(across.out, "");
        EXPECT_EQ(across.err.rfind("feedeff: turned.out: --pol linear:120.0: the feed's co-polar "
                                   "field there on the axis is ",
                                   0),
                  0u)
            << across.err;
    }
    // Two options that each state a polarisation are refused instead of one overriding the other,
    // even though 30 degrees is the feed's true angle. The message names no file, and it is
    // compared whole.
    const run_result both = run_feedeff({"--offset", "--dish", "3m", "--focal", "1.8m",
                                         "--clearance", "0.2m", "--pol", "linear:30", "--circular",
                                         "rhcp", "--nec2", "turned.out"},
                                        dir);
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.err, "feedeff: --pol linear:30.0 and --circular both give the polarisation; "
                        "--pol alone serves a field file\n");
}
