// feedeff on the dipole-disc model's pattern files as users hand them
// over: dB written as negative numbers, long description lines, options
// without their values, and an imposed feed position.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dipole_disc.h"
#include "feedeff_support.h"
#include "run_program.h"

namespace {

// Runs feedeff inside dir with no console input, so the tests can name files without a path and
// expect messages with those same short names.
run_result feedeff(const std::vector<std::string>& args, const std::string& dir)
{
    return run_program(FEEDEFF_BIN, args, "", dir);
}

// The pattern file with each data line's dB negated, as exports write it.
std::string negated(const std::string& text)
{
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        // Only lines that start with a digit are data; description lines pass through unchanged.
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
            // Counts on a tab between the angle and the dB value: "30.0\t1.2345\t" becomes
            // "30.0\t-1.2345\t".
            std::string::size_type a = line.find('\t') + 1;
            // The maximum stays a plain 0.0000, without a minus sign. This relies on the files
            // having four decimals.
            if (line.compare(a, 7, "0.0000\t") != 0)
                line.insert(a, "-");
        }
        out += line + "\n";
    }
    return out;
}

// Returns the last line with its newline. The text must not be empty and must end in a newline:
// for "a\nb\n" the search starts before the final newline, finds the first one and returns "b\n".
// A text of one line comes back whole.
std::string last_line(const std::string& text)
{
    std::string::size_type end = text.size() - 1;
    return text.substr(text.rfind('\n', end - 1) + 1);
}

TEST(FeedeffInputs, NegativeDecibelsAreFoundOrTold)
{
    std::string dir = dipole_disc_dir();
    write_file(dir + "/nE.txt", negated(read_file(dir + "/E.txt")));
    write_file(dir + "/nH.txt", negated(read_file(dir + "/H.txt")));
    write_file(dir + "/flat.txt", "flat\n0 0 0\n90 0 0\n180 0 0\n");
    const std::string plain = feedeff({"--nec2-phase", "E.txt", "H.txt"}, dir).out;
    ASSERT_NE(plain.find("Best: f/D 0.3675"), std::string::npos) << plain;
    const std::string found = "dB read as negative below the maximum (every value 0 or below; "
                              "--db-sign positive reads them as positive)\n";
    struct Case {
        std::vector<std::string> args;
        std::string heading;  // the line before the table, if any
        bool same_numbers;    // as the positive files
        std::string err = "";
    };
    // Negative dB read as positive turn the pattern over: its peak far
    // off the axis is named.
    const std::string turned = "feedeff: note: the feed's strongest radiation is at theta 90.0 "
                               "deg (E-plane), 100.0 dB above the axis: it does not face the "
                               "dish; does the model point along +z?\n";
    const Case cases[] = {
        {{"nE.txt", "nH.txt"}, "nE.txt, nH.txt: " + found, true},
        {{"nE.txt", "H.txt"}, "nE.txt: " + found, true},
        {{"--db-sign", "negative", "nE.txt", "nH.txt"},
         "nE.txt, nH.txt: dB read as negative below the maximum (as --db-sign negative says)\n",
         true},
        {{"--db-sign", "positive", "nE.txt", "nH.txt"}, "", false, turned},
        {{"--db-sign", "positive", "E.txt", "H.txt"}, "", true},
        {{"E.txt", "flat.txt"}, "", false},  // all 0 is not negative
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--nec2-phase");
        SCOPED_TRACE(::testing::PrintToString(args));
        run_result r = feedeff(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out.compare(0, c.heading.size(), c.heading), 0) << r.out;
        EXPECT_EQ(r.out.substr(c.heading.size()) == plain, c.same_numbers) << r.out;
        EXPECT_EQ(r.out.compare(c.heading.size(), 11, "Frequency: "), 0) << r.out;
    }

    run_result j = feedeff({"--nec2-phase", "--format", "json", "nE.txt", "H.txt"}, dir);
    EXPECT_NE(j.out.find("\"db_sign\": \"auto\",\n    \"e_db_negative\": true,\n"
                         "    \"h_db_negative\": false,\n"),
              std::string::npos)
        << j.out;
    j = feedeff({"--db-sign", "positive", "--format", "json", "nE.txt", "nH.txt"}, dir);
    EXPECT_NE(j.out.find("\"db_sign\": \"positive\",\n    \"e_db_negative\": false,\n"
                         "    \"h_db_negative\": false,\n"),
              std::string::npos)
        << j.out;
}

TEST(FeedeffInputs, LongDescriptionLinesStayDescriptions)
{
    std::string dir = dipole_disc_dir();
    const std::string e = read_file(dir + "/E.txt");
    // The 81st character is a digit; talveros' 80-character pieces make a
    // data line of it.
    const std::string long_line = "Exported by a tool whose header line runs on" +
                                  std::string(36, '.') + "1296 MHz, 0.5 deg\n";
    write_file(dir + "/long-E.txt", long_line + e);
    // 1 << 20 is 1048576, the limit. huge-E.txt has one character more in its first line and
    // most-E.txt exactly that many; the newline does not count.
    write_file(dir + "/huge-E.txt", std::string(1 << 20, 'x') + "x\n" + e);
    write_file(dir + "/most-E.txt", std::string(1 << 20, 'x') + "\n" + e);

    const std::string plain = feedeff({"--nec2-phase", "E.txt", "H.txt"}, dir).out;
    EXPECT_EQ(feedeff({"--nec2-phase", "long-E.txt", "H.txt"}, dir).out, plain);
    EXPECT_EQ(feedeff({"--nec2-phase", "most-E.txt", "H.txt"}, dir).out, plain);
    run_result huge = feedeff({"--nec2-phase", "huge-E.txt", "H.txt"}, dir);
    EXPECT_EQ(huge.status, 1);
    EXPECT_EQ(huge.err, "feedeff: huge-E.txt: line 1 is longer than 1048576 characters, the "
                        "limit\n");

    // talveros takes the rest after 80 characters, "1296 MHz, 0.5 deg", for a data line with angle
    // 1296. The first real angle, 0, is then smaller than the one before it, which is what the
    // message reports.
    run_result t = run_talveros({"long-E.txt", "H.txt"}, "N\n20\n1\nQ\n", dir);
    EXPECT_EQ(t.status, 1);
    EXPECT_EQ(t.err, "2 files specified \ntalveros: long-E.txt: angles must increase from one "
                     "data line to the next; the data line with angle 0 does not\n");
}

TEST(FeedeffInputs, EveryValueOptionRefusesAMissingValue)
{
    std::string dir = dipole_disc_dir();
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string err;
    };
    const std::string help = " (feedeff --help tells the options)\n";
    const std::string usage =
        "\nUsage: nec2cuts [options] NEC_OUTPUT EFILE HFILE\nTry 'nec2cuts --help' for more.\n";
    const Case cases[] = {
        {FEEDEFF_BIN, {"--nec2", "dd.out", "--title"}, "--title needs a text (\"\" for none)"},
        {FEEDEFF_BIN, {"--nec2", "dd.out", "--title", "--dish", "20"},
         "--title needs a text (\"\" for none)"},
        {FEEDEFF_BIN, {"--nec2"}, "--nec2 needs a NEC-2 output file"},
        {FEEDEFF_BIN, {"--nec2", "dd.out", "--pol"}, "--pol needs a value, x, y, rhcp, lhcp or auto"},
        {FEEDEFF_BIN, {"--nec2", "dd.out", "--freq"}, "--freq needs a frequency in MHz"},
        {FEEDEFF_BIN, {"--nec2", "dd.out", "--dish"}, "--dish needs a diameter"},
        {FEEDEFF_BIN, {"--nec2", "dd.out", "--feed-dia"},
         "--feed-dia needs a diameter"},
        {FEEDEFF_BIN, {"--nec2", "dd.out", "--shift"}, "--shift needs a feed position"},
        {FEEDEFF_BIN, {"--nec2", "dd.out", "--fd"}, "--fd needs a list of f/D values"},
        {FEEDEFF_BIN, {"--nec2", "dd.out", "--format"}, "--format needs table, csv or json"},
        {FEEDEFF_BIN, {"--nec2", "dd.out", "--plot"}, "--plot needs a file name"},
        {FEEDEFF_BIN, {"E.txt", "H.txt", "--db-sign"}, "--db-sign needs positive or negative"},
        {FEEDEFF_BIN, {"--db-sign", "up", "E.txt", "H.txt"},
         "--db-sign takes positive or negative, not 'up'"},
        {FEEDEFF_BIN, {"--nec2", "dd.out", "--db-sign", "negative"},
         "--db-sign is for pattern files; --nec2 knows its dB"},
        {NEC2CUTS_BIN, {"dd.out", "E.txt", "H.txt", "--pol"}, "--pol needs a value, x, y or auto"},
        {NEC2CUTS_BIN, {"--freq", "dd.out", "E.txt", "H.txt"},
         "--freq takes a frequency in MHz above 0, not 'dd.out'"},
        {NEC2CUTS_BIN, {"dd.out", "E.txt", "H.txt", "--freq"}, "--freq needs a frequency in MHz"},
    };
    const std::string e = read_file(dir + "/E.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        run_result r = run_program(c.program, c.args, "", dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        if (std::string(c.program) == FEEDEFF_BIN)
            EXPECT_EQ(r.err, "feedeff: " + c.err + help);
        else
            EXPECT_EQ(r.err, "nec2cuts: " + c.err + usage);
    }
    EXPECT_EQ(read_file(dir + "/E.txt"), e);
    EXPECT_EQ(feedeff({"--nec2", "dd.out", "--title", "", "--plot", "p.eps"}, dir).status, 0);
}

TEST(FeedeffInputs, ImposedFeedPositionAndTheBestCentre)
{
    std::string dir = dipole_disc_dir();
    run_result shifted = feedeff({"--nec2", "dd.out", "--shift", "0.5", "--fd", "0.4802"}, dir);
    ASSERT_EQ(shifted.status, 0) << shifted.err;
    EXPECT_EQ(last_line(shifted.out),
              "Best: f/D 0.4802 (half-angle 55.00 deg): aperture efficiency 49.02 %, feed "
              "position 0.500 wavelengths (115.66 mm; best phase centre -0.128, -29.64 mm); "
              "nearest row f/D 0.4802\n");
    // The best centre is the phase centre a run without --shift finds there.
    run_result free = feedeff({"--nec2", "dd.out", "--fd", "0.4802", "--format", "csv"}, dir);
    EXPECT_NE(free.out.find(",-0.1281,"), std::string::npos) << free.out;
    EXPECT_EQ(last_line(feedeff({"--nec2", "dd.out", "--fd", "0.4802"}, dir).out),
              "Best: f/D 0.4802 (half-angle 55.00 deg): aperture efficiency 62.31 %, phase "
              "centre -0.128 wavelengths (-29.64 mm); nearest row f/D 0.4802\n");

    run_result j =
        feedeff({"--nec2", "dd.out", "--shift", "0.5", "--fd", "0.4802", "--format", "json"}, dir);
    EXPECT_NE(j.out.find("    \"phase_center\": 0.5,\n"), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("\n  \"best_phase_center\": -0.1281\n}"), std::string::npos) << j.out;
    j = feedeff({"--nec2", "dd.out", "--format", "json"}, dir);
    EXPECT_NE(j.out.find("\n  \"best_phase_center\": -0.1118\n}"), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("\n    \"phase_center\": -0.1118,\n"), std::string::npos) << j.out;

    ASSERT_EQ(
        feedeff({"--nec2", "dd.out", "--shift", "0.5", "--fd", "0.4802", "--plot", "p.eps"}, dir)
            .status,
        0);
    EXPECT_NE(heading_text(read_file(dir + "/p.eps"))
                  .find("feed position 0.500 wavelengths (115.66 mm; best phase centre -0.128, "
                        "-29.64 mm)"),
              std::string::npos);
}

}  // namespace
