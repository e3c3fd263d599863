// talveros never writes a report over a pattern file, and a run that
// stops while a report is being written leaves no half of it behind.
// On the dipole-disc model's pattern files, through nec2c and nec2cuts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dipole_disc.h"
#include "run_program.h"

namespace {

const std::string answers = "N\n20\n1\n";

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ReportGuard, ReportNamedAsAPatternFileIsRefusedUntouched)
{
    struct Case {
        std::vector<std::string> args;
        std::string input;    // after the three answers when there are arguments
        std::string refused;  // the report's name, last in args or input
        const char* plane;
    };
    const Case cases[] = {
        {{"E.txt", "H.txt", "E.txt"}, "E\nx\nY\n-0.1\nQ\n", "E.txt", "E-plane"},
        {{"E.txt", "H.txt", "./E.txt"}, "E\nx\nY\n-0.1\nQ\n", "./E.txt", "E-plane"},
        {{"E.txt", "H.txt", "link.txt"}, "P\nx\nY\n120\n2\nQ\n", "link.txt", "H-plane"},
        {{"E.txt", "H.txt"}, "E\n./H.txt\nx\nY\n-0.1\nQ\n", "./H.txt", "H-plane"},
        {{}, answers + "E.txt\nH.txt\nZ\nE.txt\nt\nN\nQ\n", "E.txt", "E-plane"},
        // A finished report first, then the pattern file's name.
        {{"E.txt", "H.txt"}, "E\nfirst.eps\nx\nY\n-0.1\nE\nE.txt\nx\nY\n-0.1\nQ\n", "E.txt", "E-plane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::string dir = dipole_disc_dir();
        ASSERT_EQ(symlink("H.txt", (dir + "/link.txt").c_str()), 0);
        const std::string e = read_file(dir + "/E.txt"), h = read_file(dir + "/H.txt");
        const std::string input = c.args.empty() ? c.input : answers + c.input;
        run_result r = run_talveros(c.args, input, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::to_string(c.args.size()) + " files specified \ntalveros: the report " +
                             c.refused + " is the " + c.plane +
                             " pattern file; give the report another name\n");
        EXPECT_EQ(read_file(dir + "/E.txt"), e);
        EXPECT_EQ(read_file(dir + "/H.txt"), h);

        // The console is that of a run with a free name, up to the refusal.
        std::vector<std::string> args = c.args;
        std::string free_input = input;
        if (args.size() == 3)
            args[2] = "free.eps";
        else
            free_input.replace(free_input.rfind(c.refused + "\n"), c.refused.size(), "free.eps");
        run_result free = run_talveros(args, free_input, dipole_disc_dir());
        EXPECT_EQ(free.status, 0) << free.err;
        EXPECT_EQ(free.out.compare(0, r.out.size(), r.out), 0) << r.out;
    }
}

TEST(ReportGuard, FatalStopRemovesTheReportBeingWritten)
{
    struct Case {
        std::vector<std::string> args;
        std::string input;  // after the three answers; ends before a question is answered
        std::vector<std::string> kept;     // reports that stay, each ending as it should
        std::vector<std::string> removed;  // reports begun and removed
        std::string err;
    };
    const std::string feed_shift_ended =
        "talveros: input ended before the maximum feed shift was given\n";
    const Case cases[] = {
        {{"E.txt", "H.txt", "p.eps"}, "P\n\nY\n120\n", {}, {"p.eps"}, feed_shift_ended},
        {{"E.txt", "H.txt"}, "E\ne.eps\nx\nY\n-0.1\nP\np.eps\n\nY\n120\n", {"e.eps"}, {"p.eps"},
         feed_shift_ended},
        {{"E.txt", "H.txt"}, "E\ne.eps\nx\nY\n-0.1\nP\ne.eps\n\nY\n120\n", {}, {"e.eps"},
         feed_shift_ended},
        // The pattern-only report of another letter is finished as far as it goes.
        {{"E.txt", "H.txt"}, "X\nx.eps\nt\nN\nP\np.eps\n\nY\n", {"x.eps"}, {"p.eps"},
         "talveros: input ended before the illumination angle was given\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::string dir = dipole_disc_dir();
        run_result r = run_talveros(c.args, answers + c.input, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::to_string(c.args.size()) + " files specified \n" + c.err);
        for (const std::string& name : c.removed)
            EXPECT_FALSE(file_exists(dir + "/" + name)) << name;
        for (const std::string& name : c.kept) {
            const std::string report = read_file(dir + "/" + name);
            const std::string end = name[0] == 'x' ? " (TALVEROS 1.0) show \n"
                                                   : "restore\nshowpage\n%%EOF\n";
            EXPECT_TRUE(ends_with(report, end)) << name;
        }
    }
}

}  // namespace
