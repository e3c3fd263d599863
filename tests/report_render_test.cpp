/*
 * Builds complete reports in two ways and has Ghostscript run them. The WholeReport tests call the
 * feedphase steps directly: the header creates the report, the plot steps add to the same path,
 * and PSfile_end closes it, so the calls must keep that order. The Session tests run talveros with
 * scripted answers and check the file it leaves. Where a reference text exists, the report must
 * equal it line by line apart from the creation date. E and P reports must close what they open,
 * while an X report has no trailer and ends with one save open. The Eps2png tests put such
 * reports, and files that are not reports, through the converter script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/feedphase.h"
#include "report_support.h"

namespace {

// A whole report as the dialog writes it, from fixture tables.
std::string write_report(const std::string& dir, char plottype, const std::string& title,
                         const std::string& colour)
{
    feedphase g;
    g.refl_dia = 10;
    g.feed_dia = 1.5;
    load_tables(g, "feed.tab");
    // Letter and colour make the name, as in report-E-Y.eps, so the nine combinations drawn by
    // EveryKindAndModeRenders can share one directory. The title is not part of it: two calls that
    // differ only in title write to the same path.
    const std::string path = dir + "/report-" + plottype + "-" + colour + ".eps";
    header_with_input(g, path, "\n" + title + "\n" + colour + "\n");
    g.dplot(path.c_str());
    if (plottype == 'E') {
        g.phiplot(path.c_str());
        g.print_phase_center(path.c_str(), -0.25, plottype);
        g.eplot(path.c_str());
        g.PSfile_end(path.c_str());
    } else if (plottype == 'P') {
        g.phiplot(path.c_str());
        g.print_phase_center(path.c_str(), 0.0, plottype);
        // Loaded only now, so that the pattern and phase plots above are drawn from feed.tab
        // alone. load_tables sets just the entries its file lists, so the other feed values stay
        // in place for aplot.
        load_tables(g, "sweep3.tab");
        g.aplot(path.c_str(), 3);
        g.PSfile_end(path.c_str());
    }
    return path;
}

// Gives the answers of one whole session in the order the program asks for them. The report name
// is among them, so the program must be started with the two pattern files only. A missing or
// extra line would shift each later answer to the wrong question.
std::string session_input(char plottype, const std::string& title, const std::string& colour)
{
    // The 10 and 1.5 are the dish and feed diameters, which the session test looks for again in
    // the report.
    std::string input = "P\n10\n1.5\n" + std::string(1, plottype) + "\nout.eps\n" + title + "\n" +
                        colour + "\n";
    // An E report takes one more answer and a P report two, the illumination angle (120) and the
    // maximum feed shift (3). An X report asks nothing further, so Q follows the colour directly.
    if (plottype == 'E')
        input += "0.3\n";
    else if (plottype == 'P')
        input += "120\n3\n";
    return input + "Q\n";
}

// Puts the example patterns into the directory the program runs in, so that tests can pass bare
// file names. Returns the directory so the call can wrap make_scratch_dir().
std::string copy_examples(const std::string& dir)
{
    write_file(dir + "/feed-E.txt", read_file(std::string(EXAMPLES_DIR) + "/feed-E.txt"));
    write_file(dir + "/feed-H.txt", read_file(std::string(EXAMPLES_DIR) + "/feed-H.txt"));
    return dir;
}

}  // namespace

TEST(WholeReport, MatchesTheDerivedFilesAndRenders)
{
    struct Case {
        char plottype;
        const char* title;
        const char* colour;
        double refl, feed;
        const char* expected;
    };
    // The first title holds parentheses and a backslash, which have a meaning inside PostScript
    // strings, and the second is empty. Together the cases also cover colour and black and white.
    const Case cases[] = {
        {'E', "Horn (dual mode) \\ test", "Y", 12.34, 1234, "report_E_color.eps"},
        {'P', "", "N", 10, 1.5, "report_P_bw.eps"},
    };
    const std::string dir = make_scratch_dir();
    for (const Case& c : cases) {
        feedphase g;
        g.refl_dia = c.refl;
        g.feed_dia = c.feed;
        load_tables(g, "feed.tab");
        const std::string path = dir + "/" + c.expected;
        header_with_input(g, path, "\n" + std::string(c.title) + "\n" + c.colour + "\n");
        g.dplot(path.c_str());
        g.phiplot(path.c_str());
        if (c.plottype == 'E') {
            g.print_phase_center(path.c_str(), -0.25, 'E');
            g.eplot(path.c_str());
        } else {
            g.print_phase_center(path.c_str(), 0.0, 'P');
            load_tables(g, "sweep3.tab");
            g.aplot(path.c_str(), 3);
        }
        g.PSfile_end(path.c_str());
        // The date changes with each run, so mask_date checks its form and puts DATE in its place.
        // Only the actual text is masked: the reference file must already contain the word DATE.
        expect_same_text(mask_date(read_file(path)), read_file(report_data(c.expected)),
                         c.expected);
        expect_renders(path);
        expect_inside_bounding_box(path);
    }
}

TEST(WholeReport, EveryDerivedPieceRendersInAReport)
{
    const char* pieces[] = {"dplot_uniform_color.ps", "dplot_feed_bw.ps", "dplot_feed_slide.ps",
                            "phiplot_uniform_color.ps", "phiplot_feed_bw.ps",
                            "phiplot_feed_slide.ps", "eplot_feed_color.ps", "eplot_feed_bw.ps",
                            "eplot_feed_slide.ps", "aplot_1_slide.ps", "aplot_3_color.ps",
                            "aplot_16_bw.ps"};
    const std::string dir = make_scratch_dir();
    for (const char* piece : pieces) {
        feedphase g;
        const std::string path = dir + "/" + piece + ".eps";
        header_with_input(g, path, "\nT\nY\n");
        // Adds the stored piece by rewriting the file, between the header above and the trailer
        // below. The piece comes from the reference data and not from a plot step, so this shows
        // that the references themselves are valid PostScript.
        write_file(path, read_file(path) + read_file(report_data(piece)));
        g.PSfile_end(path.c_str());
        expect_renders(path);
        expect_inside_bounding_box(path);
    }
}

TEST(WholeReport, EveryKindAndModeRenders)
{
    const std::string dir = make_scratch_dir();
    for (char plottype : {'E', 'P', 'X'}) {
        for (const char* colour : {"Y", "N", "S"}) {
            const std::string path = write_report(dir, plottype, "Feed (test)", colour);
            SCOPED_TRACE(path);
            if (plottype == 'X') {
                // No trailer: the header's save stays open, as the page ends after the pattern.
                const gs_result r = ghostscript(path, path + ".png");
                EXPECT_EQ(r.status, 0) << r.output;
                EXPECT_EQ(r.output.find("Error"), std::string::npos) << r.output;
                EXPECT_EQ(r.balance, "gsave 0 lowest 0 save 1 lowest 0 stack 0") << r.output;
            } else {
                expect_renders(path);
                expect_inside_bounding_box(path);
            }
        }
    }
}

TEST(WholeReport, PiecesAreStackedInOrderAndBalanced)
{
    const std::string dir = make_scratch_dir();
    const std::string text = read_file(write_report(dir, 'E', "T", "Y"));
    const char* order[] = {"%%EndComments\nsave\n", "%start dB circles", "%start polar plots",
                           " (TALVEROS 1.0) show \n", "%start drawing phase graph",
                           "%start H-plane phase data curve", "(specified) show",
                           " ( inside aperture) show", "%start drawing efficiency graph",
                           "%start blockage curve", "restore\nshowpage\n%%EOF\n"};
    // Each search starts where the previous mark was found, so a mark that occurs only earlier in
    // the text counts as missing. This is what checks the order and not just the presence.
    size_t at = 0;
    for (const char* mark : order) {
        const size_t found = text.find(mark, at);
        ASSERT_NE(found, std::string::npos) << mark;
        at = found;
    }
    const std::string end = "grestore\nrestore\nshowpage\n%%EOF\n";
    // Without this the subtraction below would wrap around on a text shorter than the ending.
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    int depth = 0;
    for (const std::string& line : split_lines(text)) {
        // Each comparison adds or subtracts 1 when the whole line matches. The depth is checked
        // after every line, because a grestore followed by a gsave would also end at 0 but drops
        // to -1 on the way.
        depth += line == "gsave";
        depth -= line == "grestore";
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

TEST(Session, ReportsFromTheProgramRenderWhateverTheTitle)
{
    struct Case {
        std::string title;
        std::string in_string;  // the title as written into the PostScript strings
    };
    // Each backslash is doubled and each parenthesis gets a backslash of its own, even when the
    // parentheses are balanced. A typed \) therefore becomes \\\) in the report.
    const Case cases[] = {
        {"Horn (dual mode)", "Horn \\(dual mode\\)"},
        {"((((", "\\(\\(\\(\\("},
        {"back\\slash \\) and \\(", "back\\\\slash \\\\\\) and \\\\\\("},
        {std::string(100, ')'), [] {
             std::string s;
             // The title is cut to 80 characters before it is escaped, so 80 of the 100
             // parentheses remain and the written string is 160 characters long.
             for (int i = 0; i < 80; ++i)
                 s += "\\)";
             return s;
         }()},
        {"", ""},
        {"Tab\there 100%", "Tab\there 100%"},
    };
    const std::string dir = copy_examples(make_scratch_dir());
    const char* colours[] = {"Y", "N", "S"};
    int t = 0;  // every kind of report meets every colour answer across the titles
    for (const Case& c : cases) {
        ++t;
        int k = 0;
        for (char plottype : {'E', 'P', 'X'}) {
            // With t = 1 the kinds E, P and X get N, S and Y; with t = 2 they get S, Y and N. The
            // pairing repeats after three titles, so the six titles cover each of the nine pairs
            // twice.
            const char* colour = colours[(t + k++) % 3];
            SCOPED_TRACE(c.title + " " + plottype + " " + colour);
            run_result r = run_talveros({"feed-E.txt", "feed-H.txt"},
                                        session_input(plottype, c.title, colour), dir);
            ASSERT_EQ(r.status, 0) << r.out << r.err;
            const std::string report = dir + "/out.eps";
            const std::vector<std::string> lines = split_lines(read_file(report));
            // Stops the test before the fixed line indexes below could reach past the end of a
            // short report.
            ASSERT_GT(lines.size(), 37u);
            // The title is written three times: in the comment, where its width is measured, and
            // where it is shown. All three need the same escaping.
            EXPECT_EQ(lines[3], "%%Title: (" + c.in_string + ") ");
            EXPECT_EQ(lines[15], " (" + c.in_string + ") stringwidth pop");
            EXPECT_EQ(lines[17], " (" + c.in_string + ") show ");
            EXPECT_EQ(lines[29], " (Dish diameter = 10) show");
            EXPECT_EQ(lines[35], " (Feed diameter = 1.5) show");
            const gs_result g = ghostscript(report, report + ".png");
            EXPECT_EQ(g.status, 0) << g.output;
            EXPECT_EQ(g.output.find("Error"), std::string::npos) << g.output;
            EXPECT_EQ(g.balance, plottype == 'X' ? "gsave 0 lowest 0 save 1 lowest 0 stack 0"
                                                 : "gsave 0 lowest 0 save 0 lowest 0 stack 0")
                << g.output;
            EXPECT_EQ(lines.back() == "%%EOF", plottype != 'X');
        }
    }
}

TEST(Session, ScriptedReportsOfTheExampleFeedMatchTheDerivedFiles)
{
    struct Case {
        std::vector<std::string> args;
        std::string input;
        const char* report;
        const char* expected;
    };
    // When the report is the third argument, the input goes from the letter straight to the title;
    // otherwise the name comes between them. The empty line after Second is the colour answer that
    // leaves the mode unchanged.
    const Case cases[] = {
        {{"feed-E.txt", "feed-H.txt", "example.eps"},
         "P\n10\n1.5\nE\nExample feed (cos^q model)\nY\n0.3\nQ\n", "example.eps",
         "session_E_color.eps"},
        {{"feed-E.txt", "feed-H.txt"}, "P\n10\n1.5\nP\nsweep.eps\nP sweep \\ (b/w)\nN\n120\n3\nQ\n",
         "sweep.eps", "session_P_bw.eps"},
        {{"feed-E.txt", "feed-H.txt"}, "P\n10\n1.5\nX\nother.eps\n\nS\nQ\n", "other.eps",
         "session_X_slide.eps"},
        // The second report empties the file and keeps the slide mode of the first.
        {{"feed-E.txt", "feed-H.txt"},
         "P\n10\n1.5\nE\nsame.eps\nFirst\nS\n0.3\nP\nsame.eps\nSecond\n\n120\n3\nQ\n",
         "same.eps", "session_EP_same_file.eps"},
    };
    for (const Case& c : cases) {
        const std::string dir = copy_examples(make_scratch_dir());
        run_result r = run_talveros(c.args, c.input, dir);
        ASSERT_EQ(r.status, 0) << c.expected << "\n" << r.out << r.err;
        const std::string report = dir + "/" + c.report;
        expect_same_text(mask_date(read_file(report)), read_file(report_data(c.expected)),
                         c.expected);
        const gs_result g = ghostscript(report, report + ".png");
        EXPECT_EQ(g.status, 0) << g.output;
        EXPECT_EQ(g.output.find("Error"), std::string::npos) << g.output;
        // Only the X report lacks the trailer. The cases have no field for the letter, so the
        // reference name tells them apart.
        const bool trailer = std::string(c.expected) != "session_X_slide.eps";
        EXPECT_EQ(g.balance, trailer ? "gsave 0 lowest 0 save 0 lowest 0 stack 0"
                                     : "gsave 0 lowest 0 save 1 lowest 0 stack 0")
            << c.expected << "\n" << g.output;
        expect_inside_bounding_box(report);
    }
}

TEST(Session, TheBundledExampleAnswersLeaveACompleteReport)
{
    const std::string dir = copy_examples(make_scratch_dir());
    run_result r = run_talveros({"feed-E.txt", "feed-H.txt", "example.eps"},
                                read_file(std::string(EXAMPLES_DIR) + "/answers.txt"), dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string text = read_file(dir + "/example.eps");
    EXPECT_NE(text.find("%%Title: (Example feed \\(cos^q model\\)) \n"), std::string::npos);
    EXPECT_NE(text.find("%start drawing efficiency graph"), std::string::npos);
    // The marks above would also be found in a report cut off after the graph. The balance check
    // in here fails unless the header's save has been closed.
    expect_renders(dir + "/example.eps");
}

TEST(Eps2png, MakesAPictureAndAPdfOfAReport)
{
    const std::string dir = make_scratch_dir();
    const std::string report = write_report(dir, 'E', "T", "Y");
    const std::string tool = std::string(EXAMPLES_DIR) + "/../tools/eps2png";
    run_result r = run_program("/bin/sh", {tool, report}, "", dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string base = report.substr(0, report.size() - 4);  // without ".eps"
    EXPECT_EQ(r.out, base + ".png\n" + base + ".pdf\n");
    // The leading bytes, the PNG signature and the PDF marker, show that real pictures were
    // written and not just files with the right names.
    EXPECT_EQ(read_file(base + ".png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(read_file(base + ".pdf").substr(0, 5), "%PDF-");

    // Awkward names, an explicit output base, a name without the ending.
    write_file(dir + "/-odd 100%.eps", read_file(report));
    // The leading dash could pass for an option, the blank would split an unquoted name, and
    // Ghostscript gives % a meaning in output file names.
    r = run_program("/bin/sh", {tool, "-odd 100%.eps"}, "", dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(file_exists(dir + "/-odd 100%.png"));
    EXPECT_TRUE(file_exists(dir + "/-odd 100%.pdf"));
    r = run_program("/bin/sh", {tool, "-odd 100%.eps", "pic"}, "", dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(file_exists(dir + "/pic.png"));
    EXPECT_TRUE(file_exists(dir + "/pic.pdf"));
    write_file(dir + "/plain", read_file(report));
    r = run_program("/bin/sh", {tool, "plain"}, "", dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(file_exists(dir + "/plain.png"));

    // Begins with %!PS, so it gets past the check for PostScript and fails only when Ghostscript
    // runs it. The exact status is therefore left open.
    write_file(dir + "/broken.eps", "%!PS\nnot_an_operator\n");
    r = run_program("/bin/sh", {tool, "broken.eps"}, "", dir);
    EXPECT_NE(r.status, 0);
    r = run_program("/bin/sh", {tool}, "", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
    r = run_program("/bin/sh", {tool, "missing.eps"}, "", dir);
    EXPECT_EQ(r.status, 1);
}

TEST(Eps2png, HelpAndWhatIsNotPostScript)
{
    const std::string dir = make_scratch_dir();
    const std::string tool = std::string(EXAMPLES_DIR) + "/../tools/eps2png";
    for (const char* flag : {"--help", "-h"}) {
        run_result r = run_program("/bin/sh", {tool, flag}, "", dir);
        EXPECT_EQ(r.status, 0) << flag;
        // The usage line is 32 characters with its line end, so further help text may follow it.
        // Asked for, the help goes to standard output with status 0; without arguments the usage
        // goes to the error text with status 2.
        EXPECT_EQ(r.out.compare(0, 32, "usage: eps2png REPORT [OUTBASE]\n"), 0) << r.out;
        EXPECT_EQ(r.err, "");
    }
    // Refused before Ghostscript sees them: one line, no picture.
    write_file(dir + "/E.txt", read_file(std::string(EXAMPLES_DIR) + "/feed-E.txt"));
    write_file(dir + "/empty.eps", "");
    // A PNG signature under an .eps name: the content decides, not the ending.
    write_file(dir + "/pic.eps", "\x89PNG\r\n\x1a\n");
    for (const char* name : {"E.txt", "empty.eps", "pic.eps"}) {
        run_result r = run_program("/bin/sh", {tool, name}, "", dir);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("eps2png: ") + name +
                             " is not an EPS file: it does not begin with %!PS\n");
    }
    // Just the three inputs written above, so a refused file leaves no picture or other output
    // behind.
    EXPECT_EQ(names_in(dir).size(), 3u);
}
