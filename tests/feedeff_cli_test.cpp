// Runs the feedeff command on real files: its output formats, its
// refusals, and the path from the bundled NEC2 models through nec2c.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "feedeff/feed.h"
#include "feedeff_support.h"

namespace {

std::string fixture(const std::string& name) { return data_path("feedeff/" + name); }

// A folder holding the fixture feed as E.txt and H.txt.
std::string feed_dir()
{
    std::string dir = make_scratch_dir();
    write_file(dir + "/E.txt", read_file(fixture("horn-E.txt")));
    write_file(dir + "/H.txt", read_file(fixture("horn-H.txt")));
    return dir;
}

std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    if (!text.empty() && text.back() == sep)
        parts.push_back("");
    return parts;
}

std::string data_file(int points, double step)
{
    std::ostringstream s;
    s << "generated\n" << std::fixed << std::setprecision(5);
    for (int i = 0; i < points; ++i)
        s << i * step << " 0 0\n";
    return s.str();
}

}  // namespace

TEST(FeedeffRun, HelpAndVersion)
{
    std::string dir = make_scratch_dir();
    for (const char* flag : {"-h", "--help"}) {
        run_result r = run_feedeff({flag}, dir);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.find("Usage: feedeff [options] EFILE HFILE\n"
                             "       feedeff [options] --nec2 NEC_OUTPUT\n"),
                  0u);
        for (const char* option : {"--nec2-phase", "--pol x|y", "--freq MHZ", "--dish D",
                                   "--feed-dia F", "--shift Z", "--fd LIST", "--format F",
                                   "--plot FILE", "--title TEXT", "--version", "36001"})
            EXPECT_NE(r.out.find(option), std::string::npos) << option;
        EXPECT_EQ(r.err, "");
    }
    run_result v = run_feedeff({"--version"}, dir);
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "feedeff 1.0.0\n");
    run_result n = run_program(NEC2CUTS_BIN, {"--version"}, "", dir);
    EXPECT_EQ(n.status, 0);
    EXPECT_EQ(n.out, "nec2cuts 1.0.0\n");
    EXPECT_EQ(n.err, "");
    // Both commands tell --pol and --freq in the same words.
    run_result h = run_program(NEC2CUTS_BIN, {"--help"}, "", dir);
    std::string pol = h.out.substr(h.out.find("  --pol x|y"));
    pol = pol.substr(0, pol.find("  --version"));
    EXPECT_NE(run_feedeff({"--help"}, dir).out.find(pol), std::string::npos);
}

// Every refusal: one line on the error stream, status 1, nothing on the
// console and no plot left behind.
TEST(FeedeffRun, RefusalsLeaveNoPlot)
{
    std::string dir = feed_dir();
    mkdir((dir + "/folder").c_str(), 0755);
    write_file(dir + "/one.txt", "only one point\n0 0 0\n");
    write_file(dir + "/down.txt", "0 0 0\n90 1 0\n60 2 0\n180 3 0\n");
    write_file(dir + "/angle.txt", "0 0 0\n9e99999 1 0\n180 3 0\n");
    write_file(dir + "/loud.txt", "0 0 0\n90 -9999 0\n180 3 0\n");
    write_file(dir + "/spin.txt", "0 0 0\n90 0 2e9\n180 3 0\n");
    write_file(dir + "/many.txt", data_file(feedeff_max_points + 1, 180.0 / feedeff_max_points));
    const std::string tiny = data_path("nec2/tiny.out");
    const std::string norp = data_path("nec2/tiny-norp.out");
    const std::string help = " (feedeff --help tells the options)\n";
    struct {
        std::vector<std::string> args;
        std::string message;  // the whole error line after "feedeff: "
    } cases[] = {
        {{"missing.txt", "H.txt"}, "missing.txt: cannot read: No such file or directory\n"},
        {{"E.txt", "folder"}, "folder: is a folder, not a pattern file\n"},
        {{"one.txt", "H.txt"}, "one.txt: needs at least 2 data points, has 1\n"},
        {{"E.txt", "down.txt"},
         "down.txt: angles must increase from one data line to the next; the data line with "
         "angle 60 does not\n"},
        {{"angle.txt", "H.txt"},
         "angle.txt: the data line \"9e99999 1 0\" has no angle that reads as a number\n"},
        {{"loud.txt", "H.txt"}, "loud.txt: the data line with angle 90 has a dB value out of range\n"},
        {{"spin.txt", "H.txt"}, "spin.txt: the data line with angle 90 has a phase out of range\n"},
        {{"E.txt", "many.txt"},
         "many.txt: more than 36001 data points; the limit is 36001\n"},
        {{"-x", "E.txt", "H.txt"}, "unknown option -x" + help},
        {{"--dish", "abc", "E.txt", "H.txt"},
         "--dish takes a diameter in wavelengths above 0, not 'abc'" + help},
        {{"--dish", "0", "E.txt", "H.txt"},
         "--dish takes a diameter in wavelengths above 0, not '0'" + help},
        {{"E.txt", "H.txt", "--dish"}, "--dish needs a diameter in wavelengths" + help},
        {{"--shift", "1e999", "E.txt", "H.txt"},
         "--shift takes a feed position in wavelengths, not '1e999'" + help},
        {{"--feed-dia", "1", "E.txt", "H.txt"}, "--feed-dia needs --dish" + help},
        {{"--dish", "2", "--feed-dia", "2", "E.txt", "H.txt"},
         "--feed-dia must be smaller than --dish" + help},
        {{"--fd", "0.3,,0.4", "E.txt", "H.txt"},
         "--fd takes f/D values above 0, separated by commas, not '0.3,,0.4'" + help},
        {{"--format", "xml", "E.txt", "H.txt"},
         "--format takes table, csv or json, not 'xml'" + help},
        {{"--pol", "y", "E.txt", "H.txt"}, "--pol and --freq go with --nec2" + help},
        {{"--nec2", tiny, "--pol", "z"}, "--pol takes x or y, not 'z'" + help},
        {{"--nec2", tiny, "--freq", "-3"},
         "--freq takes a frequency in MHz above 0, not '-3'" + help},
        {{"--nec2", tiny, "E.txt"}, "--nec2 reads its own cuts; no EFILE HFILE with it" + help},
        {{"--nec2", tiny, "--nec2-phase"},
         "--nec2-phase is for pattern files; --nec2 knows its phases' sign" + help},
        {{"E.txt"}, "two file names needed: EFILE HFILE (or --nec2 NEC_OUTPUT)" + help},
        {{"E.txt", "H.txt", "E.txt"}, "too many file names; two are needed: EFILE HFILE" + help},
        {{"E.txt", ""}, "an empty file name" + help},
        {{"--nec2", "missing.out"}, "missing.out: cannot read: No such file or directory\n"},
        {{"--nec2", norp}, norp + ": no RADIATION PATTERNS table; the model needs RP cards\n"},
        {{"--nec2", tiny, "--freq", "1300"},
         tiny + ": no RADIATION PATTERNS table at 1300 MHz; its tables are at 1296 MHz\n"},
        {{"--plot", "none/p.eps", "E.txt", "H.txt"},
         "none/p.eps: cannot write: No such file or directory\n"},
        {{"--plot", "folder", "E.txt", "H.txt"}, "folder: is a folder\n"},
        {{"--plot", "./H.txt", "E.txt", "H.txt"}, "the plot would overwrite the input H.txt\n"},
    };
    const std::vector<std::string> before = names_in(dir);
    const std::string e_before = read_file(dir + "/E.txt");
    for (auto& c : cases) {
        std::string what = ::testing::PrintToString(c.args);
        c.args.insert(c.args.begin(), {"--plot", "p.eps"});
        run_result r = run_feedeff(c.args, dir);
        EXPECT_EQ(r.status, 1) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_EQ(r.err, "feedeff: " + c.message) << what;
        EXPECT_EQ(names_in(dir), before) << what;
    }
    EXPECT_EQ(read_file(dir + "/E.txt"), e_before);
}

// The whole path for each bundled model: nec2c, then feedeff on its
// output and on nec2cuts' files of it, and the plot through Ghostscript.
TEST(FeedeffRun, BundledModelsGiveTheSameRowsBothWaysAndPlots)
{
    const std::string nec2c = program_on_path("nec2c");
    ASSERT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
    ASSERT_NE(program_on_path("gs"), "") << "Ghostscript is needed";
    for (const char* model : {"dipole-disc", "dipole-reflector"}) {
        SCOPED_TRACE(model);
        std::string dir = make_scratch_dir();
        std::string deck = std::string(EXAMPLES_DIR) + "/nec2/" + model + ".nec";
        run_result nec = run_program(nec2c, {"-i", deck, "-o", "model.out"}, "", dir);
        ASSERT_EQ(nec.status, 0) << nec.out << nec.err;
        run_result cut = run_program(NEC2CUTS_BIN, {"model.out", "E.txt", "H.txt"}, "", dir);
        ASSERT_EQ(cut.status, 0) << cut.err;

        const std::vector<std::string> dish = {"--dish", "20", "--feed-dia", "1", "--format",
                                               "csv"};
        std::vector<std::string> from_nec = dish, from_files = dish;
        from_nec.insert(from_nec.end(), {"--nec2", "model.out", "--plot", "nec.eps"});
        from_files.insert(from_files.end(), {"--nec2-phase", "E.txt", "H.txt"});
        run_result a = run_feedeff(from_nec, dir);
        run_result b = run_feedeff(from_files, dir);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(a.err, "");
        EXPECT_EQ(split(a.out, '\n').size(), 17u);  // heading, 15 rows, the end
        EXPECT_EQ(a.out, b.out);

        run_result g = render("nec.eps", dir);
        EXPECT_EQ(g.status, 0) << g.out << g.err;
        EXPECT_EQ(g.err, "");
        EXPECT_EQ(g.out.find("Error"), std::string::npos) << g.out;
        EXPECT_NE(read_file(dir + "/nec.eps").find("(model.out) ct\n"), std::string::npos);
    }
}
