// Runs the nec2cuts command: its errors, what talveros makes of its
// files, and the whole path from a bundled NEC2 model through nec2c and
// nec2cuts to a talveros report.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// The command runs inside dir, so plain names such as E.txt and H.txt land in the test's scratch
// folder, where read_file and names_in then look for them.
run_result run_nec2cuts(const std::vector<std::string>& args, const std::string& dir)
{
    return run_program(NEC2CUTS_BIN, args, "", dir);
}

// The error cases expect this path back in the messages exactly as it was passed on the command
// line.
std::string fixture(const std::string& name) { return data_path("nec2/" + name); }

// One line of a pattern file: degrees from the axis, dB below the largest field of both planes (so
// positive downwards), and phase in degrees.
struct sample {
    double angle, db, phase;
};

// The data lines of a pattern file: those beginning with a digit.
std::vector<sample> samples_of(const std::string& text)
{
    std::vector<sample> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Description lines must begin with something other than a digit. One that began with a
        // digit would be taken in as a sample and upset the callers' count of 181.
        if (line.empty() || line[0] < '0' || line[0] > '9')
            continue;
        sample s;
        std::istringstream(line) >> s.angle >> s.db >> s.phase;
        out.push_back(s);
    }
    return out;
}

// The last whole degree before the power first falls to a tenth.
int edge_angle(const std::vector<sample>& cut)
{
    // Stays -1 when the first sample is already 10 dB down or there are no samples.
    int edge = -1;
    for (const sample& s : cut) {
        // The dB values count downwards, so 9.9 dB gives a power of 0.102 and goes on, while 10.1
        // dB gives 0.098 and stops. Stopping at the first fall keeps a later lobe that rises above
        // a tenth from moving the edge outwards.
        if (!(std::pow(10.0, -s.db * 0.1) > 0.1))
            break;
        edge = static_cast<int>(s.angle);
    }
    return edge;
}

// Picks the whole degrees out of talveros's edge taper line for one plane, or -1 if that line is
// absent. The plane's name goes into the expression as it is, so it must hold no regex characters.
int printed_edge(const std::string& console, const std::string& plane)
{
    std::smatch m;
    std::regex re(plane + " 10 dB edge taper is at (\\d+) degrees half-angle");
    if (!std::regex_search(console, m, re))
        return -1;
    return std::stoi(m[1]);
}

// Angle between two phases the short way round, from 0 to 180 degrees. For 179.99 and -179.99 the
// plain difference is 359.98, which is over 180 and so becomes 0.02.
double phase_difference(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

}  // namespace

TEST(Nec2cutsRun, HelpPrintsTheUsage)
{
    std::string dir = make_scratch_dir();
    for (const char* flag : {"-h", "--help"}) {
        run_result r = run_nec2cuts({flag}, dir);
        EXPECT_EQ(r.status, 0) << flag;
        // A position of 0 means that the usage text opens the output, with nothing printed before
        // it.
        EXPECT_EQ(r.out.find("Usage: nec2cuts [options] NEC_OUTPUT EFILE HFILE\n"), 0u) << flag;
        EXPECT_NE(r.out.find("--pol x|y"), std::string::npos);
        EXPECT_NE(r.out.find("--freq MHZ"), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
}

// The cases share one scratch folder. Each must leave it as it was, an old E.txt and an empty
// folder, so the next starts from the same state.
TEST(Nec2cutsRun, ErrorsLeaveNoFileBehind)
{
    std::string dir = make_scratch_dir();
    // Serves both as a NEC output that cannot be read and as an HFILE that cannot be written.
    mkdir((dir + "/folder").c_str(), 0755);
    write_file(dir + "/E.txt", "old E\n");
    const std::string tiny = fixture("tiny.out");
    struct {
        std::vector<std::string> args;
        // Looked for anywhere in the error text, so a case may leave out the path in front or the
        // usage text behind.
        std::string message;
    } cases[] = {
        {{}, "nec2cuts: three file names needed: NEC_OUTPUT EFILE HFILE\nUsage: nec2cuts"},
        {{"--pol", "z", tiny, "E.txt", "H.txt"}, "nec2cuts: --pol takes x or y, not 'z'\n"},
        {{fixture("tiny-norp.out"), "E.txt", "H.txt"},
         "nec2cuts: " + fixture("tiny-norp.out") +
             ": no RADIATION PATTERNS table; the model needs RP cards\n"},
        {{fixture("tiny-onecut.out"), "E.txt", "H.txt"},
         "nec2cuts: " + fixture("tiny-onecut.out") + ": no phi = 90 cut at 1296 MHz"},
        {{fixture("tiny-down.out"), "E.txt", "H.txt"},
         "nec2cuts: " + fixture("tiny-down.out") +
             ": line 103: the angles of the phi = 0 cut do not increase"},
        {{fixture("tiny-many.out"), "E.txt", "H.txt"},
         "nec2cuts: " + fixture("tiny-many.out") +
             ": the phi = 0 cut at 1296 MHz has 182 angles, and talveros reads at most 181 per "
             "file: the whole degrees 0 to 180, which the cut does not all hold; give the RP "
             "card 181 angles, 0 to 180 in 1-degree steps (feedeff --nec2 reads the cut as it "
             "is)\n"},
        {{"--freq", "1300", fixture("tiny-freqs.out"), "E.txt", "H.txt"},
         "no RADIATION PATTERNS table at 1300 MHz; its tables are at 1296 MHz, 1320 MHz\n"},
        {{"missing.out", "E.txt", "H.txt"},
         "nec2cuts: missing.out: cannot read: No such file or directory\n"},
        {{"folder", "E.txt", "H.txt"}, "nec2cuts: folder: is a folder, not a NEC-2 output file\n"},
        {{tiny, "E.txt", "none/H.txt"},
         "nec2cuts: none/H.txt: cannot write: No such file or directory\n"},
        {{tiny, "E.txt", "folder"}, "nec2cuts: folder: is a folder\n"},
        {{tiny, "E.txt", "./E.txt"}, "nec2cuts: EFILE and HFILE name the same file, E.txt\n"},
        {{tiny, tiny, "H.txt"}, "nec2cuts: a pattern file would overwrite the NEC-2 output"},
    };
    for (const auto& c : cases) {
        std::string what = ::testing::PrintToString(c.args);
        run_result r = run_nec2cuts(c.args, dir);
        EXPECT_EQ(r.status, 1) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << what << "\n" << r.err;
        // The ten characters are the program's name, the colon and the space, which must open the
        // error text whatever the message is.
        EXPECT_EQ(r.err.compare(0, 10, "nec2cuts: "), 0) << what;
        // In the cases with a bad HFILE the E-plane file could have been written. The old text
        // must still be there, so nothing may be replaced before both targets are known to be
        // good.
        EXPECT_EQ(read_file(dir + "/E.txt"), "old E\n") << what;
        EXPECT_EQ(names_in(dir).size(), 2u) << what;  // E.txt and folder
    }
}

TEST(Nec2cutsRun, TalverosReadsEveryAngleAndNoDescriptionAsData)
{
    std::string dir = make_scratch_dir();
    run_result cut = run_nec2cuts({fixture("tiny.out"), "E.txt", "H.txt"}, dir);
    ASSERT_EQ(cut.status, 0) << cut.err;
    EXPECT_EQ(cut.out, "");
    EXPECT_EQ(cut.err, "");

    // The answers are N at the NEC2 question, a dish of 10 wavelengths, a feed size of 0.5, and Q
    // to quit. The echoed columns can be checked by hand: 10.71 dB is a power of 0.0849, and -98.6
    // degrees is 1.7209 radians with the sign turned.
    run_result r = run_talveros({"E.txt", "H.txt"}, "N\n10\n0.5\nQ\n", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // Both files are echoed; the seventh point of each is the last one.
    for (const char* line : {"Frequency 1296 MHz; dB below the largest field of both planes\n",
                             "Phases in NEC2's sign convention: answer N at the NEC2 question\n",
                             "0: 0.000000\t0.00\t1.0000\t-98.600\t1.7209\n",
                             "6: 180.0000\t10.71\t0.0849\t14.700\t-0.2566\n",
                             "0: 0.0000\t0.00\t1.0000\t-98.600\t1.7209\n",
                             "6: 180.0000\t10.71\t0.0849\t-165.300\t2.8850\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    // Points count from 0, so seven angles end at 6. A description line taken as data would add a
    // point and bring up a 7.
    EXPECT_EQ(r.out.find("7: "), std::string::npos);
}

// The whole path for each bundled model: nec2c, nec2cuts, talveros and
// Ghostscript. The edge angles are those of the models' 1-degree patterns.
TEST(Nec2cutsRun, BundledModelsMakeReports)
{
    // An empty path means that the program was not found. The asserts below then fail the test
    // instead of skipping it.
    const std::string nec2c = program_on_path("nec2c");
    const std::string gs = program_on_path("gs");
    ASSERT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
    ASSERT_NE(gs, "") << "Ghostscript is needed";

    struct {
        const char* model;
        const char* feed_dia;
        int e_edge;
        int h_edge;
    } models[] = {{"dipole-disc", "0.9", 59, 100}, {"dipole-reflector", "0.5", 60, 117}};

    for (const auto& m : models) {
        // Names the model in each failure message from this pass of the loop.
        SCOPED_TRACE(m.model);
        std::string dir = make_scratch_dir();
        std::string deck = std::string(EXAMPLES_DIR) + "/nec2/" + m.model + ".nec";
        run_result nec = run_program(nec2c, {"-i", deck, "-o", "model.out"}, "", dir);
        ASSERT_EQ(nec.status, 0) << nec.out << nec.err;

        // No --pol is given here, so the command has to find the feed's polarisation by itself.
        run_result cut = run_nec2cuts({"model.out", "E.txt", "H.txt"}, dir);
        ASSERT_EQ(cut.status, 0) << cut.err;
        std::vector<sample> e = samples_of(read_file(dir + "/E.txt"));
        std::vector<sample> h = samples_of(read_file(dir + "/H.txt"));
        // These have to be asserts: the loops below index up to 180, and a shorter cut would be
        // read past its end.
        ASSERT_EQ(e.size(), 181u);
        ASSERT_EQ(h.size(), 181u);
        for (int i = 0; i <= 180; ++i) {
            EXPECT_EQ(e[i].angle, i);
            EXPECT_EQ(h[i].angle, i);
        }
        // The dB reference is shared by both files, so 0 here says that neither cut of these
        // models holds a field larger than the one on the axis.
        EXPECT_EQ(e[0].db, 0.0);
        // On the axis both cuts look at the same field, so their phases must agree there. A wrong
        // sign on the H-plane field would show as a difference of 180 degrees.
        EXPECT_LT(phase_difference(e[0].phase, h[0].phase), 0.01);

        // Turned by 90 degrees about the axis, the feed lies along y.
        std::string text = read_file(deck);
        std::string::size_type ge = text.find("\nGE");
        ASSERT_NE(ge, std::string::npos);
        // The GM card moves the geometry and GE ends it, so the new card must stand in front of
        // GE. Adding 1 to the position skips the newline that was matched.
        write_file(dir + "/turned.nec", text.insert(ge + 1, "GM 0 0 0 0 90\n"));
        nec = run_program(nec2c, {"-i", "turned.nec", "-o", "turned.out"}, "", dir);
        ASSERT_EQ(nec.status, 0) << nec.out << nec.err;
        cut = run_nec2cuts({"--pol", "y", "turned.out", "Ey.txt", "Hy.txt"}, dir);
        ASSERT_EQ(cut.status, 0) << cut.err;
        std::vector<sample> ey = samples_of(read_file(dir + "/Ey.txt"));
        std::vector<sample> hy = samples_of(read_file(dir + "/Hy.txt"));
        ASSERT_EQ(ey.size(), 181u);
        ASSERT_EQ(hy.size(), 181u);
        EXPECT_LT(phase_difference(ey[0].phase, hy[0].phase), 0.01);
        for (int i = 0; i <= 180; ++i) {
            // Far down the NEC-2 digits are noise.
            EXPECT_NEAR(ey[i].db, e[i].db, e[i].db < 60 ? 0.001 : 0.1) << i;
            EXPECT_NEAR(hy[i].db, h[i].db, h[i].db < 60 ? 0.001 : 0.1) << i;
            // Phases are compared on strong samples only. The limit of 0.015 lets the last of the
            // two printed decimals differ by one step, but not by two.
            if (e[i].db < 60) {
                EXPECT_LT(phase_difference(ey[i].phase, e[i].phase), 0.015) << i;
            }
            if (h[i].db < 60) {
                EXPECT_LT(phase_difference(hy[i].phase, h[i].phase), 0.015) << i;
            }
        }

        // talveros: NEC2 data, dish of 10 wavelengths, the feed's size,
        // plot E, output name, title, no colour, no shift, quit.
        std::string answers = std::string("N\n10\n") + m.feed_dia + "\nE\nreport.eps\n" + m.model +
                              " feed at 1296 MHz\nN\n0\nQ\n";
        run_result r = run_talveros({"E.txt", "H.txt"}, answers, dir);
        EXPECT_EQ(r.status, 0) << r.err;

        int e_edge = edge_angle(e);
        int h_edge = edge_angle(h);
        // The model's listed angle may be missed by one degree, but talveros must print exactly
        // the edge that the samples in the file give. This check also keeps two results of -1 from
        // passing as equal below.
        EXPECT_NEAR(e_edge, m.e_edge, 1);
        EXPECT_NEAR(h_edge, m.h_edge, 1);
        EXPECT_EQ(printed_edge(r.out, "E-plane"), e_edge);
        EXPECT_EQ(printed_edge(r.out, "H-plane"), h_edge);

        // The closing newline is only looked at, not consumed, because the next row's match has to
        // begin with it. Consuming it would skip every second row of the table.
        std::regex row_re(
            "\\n  (\\d+)    (-?[0-9.]+)   (-?[0-9.]+) dB    (-?[0-9.]+)%   (-?[0-9.]+)%  "
            "   (-?[0-9.]+)%    (-?[0-9.]+)%    (-?[0-9.]+)%(?=\\n)");
        int rows = 0;
        for (std::sregex_iterator it(r.out.begin(), r.out.end(), row_re), end; it != end; ++it) {
            const std::smatch& row = *it;
            // The first column runs in steps of 5 from 20, so the 15 rows counted below end at 90.
            EXPECT_EQ(std::stoi(row[1]), 20 + 5 * rows);
            // Columns 4 to 8 are the percentages. Columns 2 and 3 only have to look like numbers.
            for (int col = 4; col <= 8; ++col) {
                double pct = std::stod(row[col]);
                EXPECT_GE(pct, 0.0) << row.str();
                EXPECT_LE(pct, 100.0) << row.str();
            }
            ++rows;
        }
        EXPECT_EQ(rows, 15) << r.out;

        ASSERT_TRUE(file_exists(dir + "/report.eps"));
        // The nullpage device makes Ghostscript interpret the whole plot without writing a page,
        // so broken PostScript shows up as a bad status or an Error text.
        run_result g = run_program(
            gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", "report.eps"}, "",
            dir);
        EXPECT_EQ(g.status, 0) << g.out << g.err;
        EXPECT_EQ(g.out.find("Error"), std::string::npos) << g.out;
        EXPECT_EQ(g.err.find("Error"), std::string::npos) << g.err;
    }
}
