/*
 * Runs the whole program on pattern files with scripted console answers and checks exit status,
 * error text, console tables and the presence of the report. A run gets a fresh scratch directory,
 * so report names such as out.eps cannot collide between cases. The normal runs are compared with
 * stored expected texts; the others feed in extreme values and check that the program ends
 * normally or stops with a known message. The helpers build pattern files and cut the parts to
 * compare out of the console text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace {

// The comparison with an expected file starts here, so those files have to begin with this text.
const std::string first_line = "E-plane 10 dB edge taper";

std::string analysis_file(const std::string& name) { return data_path("analysis/" + name); }

// EXAMPLES_DIR is a string macro that the build has to define.
std::string examples_file(const std::string& name) { return std::string(EXAMPLES_DIR) + "/" + name; }

// A plain substring search: "inf" inside an ordinary word such as "information" counts as well, so
// console texts and messages checked with it must not contain such words.
bool has_non_finite(const std::string& text)
{
    for (const char* word : {"nan", "NaN", "inf", "INF"})
        if (text.find(word) != std::string::npos)
            return true;
    return false;
}

// Pattern file text: one data line per whole degree, dB and phase from the
// given functions.
template <typename Db, typename Phase>
std::string pattern(Db db, Phase phase)
{
    // The title line comes first, then 181 lines from 0 to 180 degrees. The functions return text
    // rather than numbers, so that a value such as 1e308 reaches the file exactly as written.
    std::string text = "generated pattern\n";
    for (int i = 0; i <= 180; ++i)
        text += std::to_string(i) + " " + db(i) + " " + phase(i) + "\n";
    return text;
}

// The table rows' efficiency columns, without the edge level.
std::string efficiency_columns(const std::string& console)
{
    std::string cols;
    // The table is found by its first row, the one for 20 degrees, and ends at the first line
    // without a percent sign.
    size_t at = console.find("  20    ");
    while (at != std::string::npos && at < console.size()) {
        size_t end = console.find('\n', at);
        std::string row = console.substr(at, end - at);
        if (row.find('%') == std::string::npos)
            break;
        // The first 13 characters hold the angle and the next column, as in "  60    0.433". The
        // edge level after them is cut out and the row goes on from " dB". A row with a percent
        // sign but no " dB" would make substr throw.
        cols += row.substr(0, 13) + row.substr(row.find(" dB")) + "\n";
        at = end + 1;
    }
    return cols;
}

}  // namespace

struct flow_case {
    const char* name;
    std::string efile;
    std::string hfile;
    // When false, the report name is among the answers instead, after the flow letter.
    bool output_on_command_line;
    std::string answers;
    const char* expected;
    const char* after;  // what the console shows right after the table
};

// The console from the first edge-taper line through the efficiency table,
// byte for byte, for both report flows. The expected texts come from
// tests/data/analysis/derive_expected.py, a separate implementation of the
// arithmetic; the uniform tables also carry the quoted 60- and 90-degree rows.
TEST(AnalysisRun, ConsoleTablesOfBothFlows)
{
    // The cases keep pointers into these two strings, so both must outlive the array.
    const std::string use_gs = "\n\n Use Ghostscript to view or print output file.\n";
    const std::string sweep = "\nPlot axial feed displacement error to find phase center\n";
    // After the flow letter E or P come the report name, unless it is an argument, the title and
    // the colour letter. E then takes a feed shift; P takes a full angle and one more number. Q
    // ends the run. The quadratic P case uses lower-case letters and puts the flow letter and the
    // report name on one line, so both forms of input are covered.
    const flow_case cases[] = {
        {"uniform E", analysis_file("uniform.txt"), analysis_file("uniform.txt"), false,
         "P\n10\n0\nE\nout.eps\nUniform feed\nN\n0\nQ\n", "uniform-E.expected", use_gs.c_str()},
        {"uniform P", analysis_file("uniform.txt"), analysis_file("uniform.txt"), false,
         "P\n10\n0\nP\nout.eps\nUniform feed\nN\n120\n2\nQ\n", "uniform-P.expected",
         sweep.c_str()},
        {"quadratic E", analysis_file("quadratic-E.txt"), analysis_file("quadratic-H.txt"), false,
         "N\n20\n1\nE\nout.eps\nQuadratic phase\nY\n0.25\nQ\n", "quadratic-E.expected",
         use_gs.c_str()},
        {"quadratic P", analysis_file("quadratic-E.txt"), analysis_file("quadratic-H.txt"), false,
         "n\n20\n1\np out.eps\nQuadratic phase\nY\n100\n3\nQ\n", "quadratic-P.expected",
         sweep.c_str()},
        {"horn E", analysis_file("horn-E.txt"), analysis_file("horn-H.txt"), false,
         "P\n30\n2\nE\nout.eps\nHorn\nN\n0.1\nQ\n", "horn-E.expected", use_gs.c_str()},
        {"horn P", analysis_file("horn-E.txt"), analysis_file("horn-H.txt"), false,
         "P\n30\n2\nP\nout.eps\nHorn\nS\n90\n1\nQ\n", "horn-P.expected", sweep.c_str()},
        {"example E", examples_file("feed-E.txt"), examples_file("feed-H.txt"), true,
         read_file(examples_file("answers.txt")), "example-E.expected", use_gs.c_str()},
    };
    for (const flow_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = make_scratch_dir();
        std::vector<std::string> args = {c.efile, c.hfile};
        if (c.output_on_command_line)
            args.push_back("out.eps");
        run_result r = run_talveros(args, c.answers, dir);
        EXPECT_EQ(r.status, 0);
        // Exact equality, so a further message on the error stream fails the case. The count is 2,
        // or 3 with the report name as an argument.
        EXPECT_EQ(r.err, std::to_string(args.size()) + " files specified \n");

        const std::string expected = read_file(analysis_file(c.expected));
        // An empty expected text would match anywhere, so a missing or empty data file must fail
        // here.
        ASSERT_FALSE(expected.empty());
        size_t at = r.out.find(first_line);
        ASSERT_NE(at, std::string::npos) << r.out;
        // Cutting the console to the expected length leaves the later text out of this comparison;
        // the next check covers how it goes on.
        EXPECT_EQ(r.out.substr(at, expected.size()), expected);
        EXPECT_EQ(r.out.substr(at + expected.size(), std::string(c.after).size()), c.after);
        EXPECT_FALSE(has_non_finite(r.out));
        EXPECT_TRUE(file_exists(dir + "/out.eps"));
    }
}

// Checks the stored expected files and not the program, so that regenerated files cannot drift
// unnoticed. For a uniform feed the rows can be verified by hand: at 60 degrees 1 / (4 tan 30) =
// 0.433 and (1 - cos 60) / 2 = 25 %, and 99.31 % of 25 % is 24.83 %. At 90 degrees the same
// formulas give 0.250 and 50 %.
TEST(AnalysisRun, UniformTableCarriesTheQuotedRows)
{
    const std::string table = read_file(analysis_file("uniform-E.expected"));
    EXPECT_NE(table.find("\n  60    0.433   0.00 dB    24.83%   99.31%     25.00%    100.00%    24.83%\n"),
              std::string::npos);
    EXPECT_NE(table.find("\n  90    0.250   0.00 dB    48.04%   96.09%     50.00%    100.00%    48.04%\n"),
              std::string::npos);
    const std::string quad = read_file(analysis_file("quadratic-P.expected"));
    EXPECT_NE(quad.find(" E-plane estimated phase center is 0.400 wavelengths toward dish\n"),
              std::string::npos);
    EXPECT_NE(quad.find(" H-plane estimated phase center is 0.600 wavelengths toward dish\n"),
              std::string::npos);
}

struct stop_case {
    const char* name;
    std::string epattern;
    std::string hpattern;
    std::string answers;
    std::string err;  // after the argument count
    bool report_created;  // before the stop, which removes it
};

TEST(AnalysisRun, FatalStops)
{
    // Power 1 at 0 and 0.1 at 90 degrees extrapolates to -0.0999... at 110
    // and -0.11 at 111 degrees.
    const std::string linear = "0 0 0\n90 10 20\n";
    // Power 1 out to 29 degrees and 10^-400, which is 0, from 30 on.
    const std::string cut = pattern([](int i) { return i < 30 ? "0" : "4000"; },
                                    [](int) { return "0"; });
    const std::string uniform = read_file(analysis_file("uniform.txt"));
    // 10 dB down from 2 degrees on, and 1e308 degrees of phase at 1 degree.
    const std::string steep = pattern([](int i) { return i <= 1 ? "0" : "20"; },
                                      [](int i) { return i == 1 ? "1e308" : "0"; });
    // The first three answers are the same throughout, so a case differs in its patterns, flow and
    // last numbers. The error texts are compared to the last character: " illegal log()" has no
    // newline, the others do.
    const stop_case cases[] = {
        {"bogus interpolation", linear, uniform, "P\n10\n0\nE\nT\nN\n0\nQ\n",
         " Bogus interpolation at 111degrees\n", false},
        {"bogus in the H-plane", uniform, linear, "P\n10\n0\nE\nT\nN\n0\nQ\n",
         " Bogus interpolation at 111degrees\n", false},
        {"zero voltage, E flow", cut, cut, "P\n10\n0\nE\nT\nN\n0\nQ\n", " illegal log()", true},
        {"zero voltage, P flow", cut, cut, "P\n10\n0\nP\nT\nN\n40\n2\nQ\n", " illegal log()",
         true},
        {"phase centre beyond doubles", uniform, steep, "P\n10\n0\nE\nT\nN\n0\nQ\n",
         "talveros: the H-plane phase-centre estimate is out of range: its phase changes too "
         "much between boresight and the 10 dB edge taper\n",
         false},
        {"shift beyond doubles", uniform, uniform, "P\n10\n0\nE\nT\nN\n1e308\nQ\n",
         "talveros: the phase referred to a feed shift of 1e+308 wavelengths is out of range at "
         "0 degrees\n",
         true},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = make_scratch_dir();
        write_file(dir + "/e.txt", c.epattern);
        write_file(dir + "/h.txt", c.hpattern);
        run_result r = run_talveros({"e.txt", "h.txt", "out.eps"}, c.answers, dir);
        EXPECT_EQ(r.status, 1);
        // The report name is the third argument here, so the count line is the same for all cases.
        EXPECT_EQ(r.err, "3 files specified \n" + c.err);
        // The report must be absent in both situations. report_created does not change the check,
        // it selects the message shown on failure.
        EXPECT_FALSE(file_exists(dir + "/out.eps"))
            << (c.report_created ? "the unfinished report is left" : "a report is made");
        // This is how the first table row begins, so the stop has to come before the efficiency
        // table is printed.
        EXPECT_EQ(r.out.find("  20    1.418"), std::string::npos);
        EXPECT_FALSE(has_non_finite(r.out));
    }
}

// Both flows on patterns that are finite but absurd: each run either ends
// normally or stops with one message, and no nan or inf is ever printed.
TEST(AnalysisRun, AbsurdPatternsNeverPrintNonFiniteNumbers)
{
    // Makes a function that gives the same level at every degree. The captured pointer refers to a
    // string literal, which outlives it.
    auto dB = [](const char* v) { return [v](int) { return std::string(v); }; };
    auto zero = [](int) { return std::string("0"); };
    struct absurd_case {
        const char* name;
        std::string pattern;
        bool runs;  // ends with status 0
    };
    // Levels are dB down, so a negative one is a gain: -3000 means a power of 10^300. A level of
    // 3200 means 10^-320, which a double can hold only as a subnormal number with reduced
    // precision.
    const absurd_case cases[] = {
        {"power 1e300", pattern(dB("-3000"), zero), true},
        {"power 1e308", pattern(dB("-3080"), zero), true},
        {"power 1e-300", pattern(dB("3000"), zero), true},
        {"power 1e-320", pattern(dB("3200"), zero), true},
        {"one point at 1e300",
         pattern([](int i) { return std::string(i == 90 ? "-3000" : "0"); }, zero), true},
        {"phase 1e300 degrees", pattern(dB("0"), [](int i) { return std::string(i ? "1e300" : "0"); }),
         true},
        {"phases of +-1e308 degrees",
         pattern(dB("0"), [](int i) { return std::string(i % 2 ? "1e308" : "-1e308"); }), true},
        {"angles up to 1e300", "0 0 0\n1e300 10 0\n", true},
        {"angles 1e-300 apart", "0 0 0\n1e-300 3 0\n90 10 0\n180 20 0\n", false},
    };
    // One process goes through the E flow and then the P flow, each with its own report, so the
    // second flow also runs on whatever the first left behind.
    const std::string answers =
        "P\n10\n1\nE\nout.eps\nT\nN\n0.5\nP\nout2.eps\nT\nN\n120\n1\nQ\n";
    for (const absurd_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = make_scratch_dir();
        write_file(dir + "/p.txt", c.pattern);
        run_result r = run_talveros({"p.txt", "p.txt"}, answers, dir);
        // On failure the message shows at most the last 3000 characters of the console.
        EXPECT_FALSE(has_non_finite(r.out)) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
        EXPECT_FALSE(has_non_finite(r.err)) << r.err;
        if (c.runs) {
            EXPECT_EQ(r.status, 0) << r.err;
        } else {
            EXPECT_EQ(r.status, 1);
        }
        if (r.status != 0) {
            // Skips the argument count line. What follows has to begin with one of the two known
            // prefixes; rfind with position 0 tests just the start of the text.
            std::string last = r.err.substr(r.err.find('\n') + 1);
            EXPECT_TRUE(last.rfind("talveros: ", 0) == 0 || last.rfind(" Bogus interpolation at ", 0) == 0)
                << last;
        }
    }
}

// The efficiencies are independent of the feed's power scale: a uniform
// feed 3000 dB above or below its own maximum prints the uniform table.
TEST(AnalysisRun, ScaledUniformFeedsPrintTheUniformEfficiencies)
{
    const std::string uniform_cols =
        efficiency_columns(read_file(analysis_file("uniform-E.expected")));
    // Without this check, a change in the table layout could leave both sides empty and the
    // comparisons below would pass on nothing.
    ASSERT_EQ(std::count(uniform_cols.begin(), uniform_cols.end(), '\n'), 15);
    // Powers of 10^300, 10^-300 and 10^308, the last one close to the largest double, about 1.8 *
    // 10^308.
    for (const char* level : {"-3000", "3000", "-3080"}) {
        SCOPED_TRACE(level);
        std::string dir = make_scratch_dir();
        write_file(dir + "/p.txt", pattern([level](int) { return std::string(level); },
                                           [](int) { return std::string("0"); }));
        run_result r = run_talveros({"p.txt", "p.txt"}, "P\n10\n0\nE\nout.eps\nT\nN\n0\nQ\n", dir);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(efficiency_columns(r.out), uniform_cols);
    }
}

// Any full angle above 0 is accepted: below 2 degrees the sweep sums
// nothing, and its f/D stays finite however small the angle.
TEST(AnalysisRun, TinyIlluminationAnglesRunToTheEnd)
{
    // 1e-320 is below the smallest normal double, about 2.2e-308, so reading the answer has to
    // cope with a subnormal number.
    for (const char* angle : {"1", "1e-300", "1e-320"}) {
        SCOPED_TRACE(angle);
        std::string dir = make_scratch_dir();
        run_result r =
            run_talveros({analysis_file("horn-E.txt"), analysis_file("horn-H.txt"), "out.eps"},
                         std::string("P\n30\n2\nP\nT\nN\n") + angle + "\n2\nQ\n", dir);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "3 files specified \n");
        // This line shows that the P flow reached its end, which exit status 0 alone would not
        // prove.
        EXPECT_NE(r.out.find(" Use Ghostscript to view or print output file.\n"), std::string::npos);
        EXPECT_FALSE(has_non_finite(r.out));
    }
}
