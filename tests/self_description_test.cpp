/*
 * Checks when the talveros binary describes itself and when it starts its dialog. A lone --help,
 * -h or --version must print its text and exit, while other command lines, even ones containing
 * those words, must treat them as file names. The dialog tests run whole sessions through
 * run_talveros, each in a fresh scratch folder, and compare output, errors and the written report
 * with a session under plain names.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/version.h"
#include "run_program.h"

namespace {

const std::string usage_start = "Usage: talveros [E-PLANE-FILE [H-PLANE-FILE [OUTPUT-FILE]]]\n";

std::string example(const std::string& name)
{
    return read_file(std::string(EXAMPLES_DIR) + "/" + name);
}

// The report's creation date is the one line two runs may differ in.
std::string without_date(const std::string& report)
{
    // The 15 characters compared are the whole prefix "%%CreationDate:", so the line is dropped
    // whatever date follows.
    std::istringstream in(report);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.compare(0, 15, "%%CreationDate:") != 0)
            kept += line + "\n";
    return kept;
}

TEST(SelfDescription, HelpAndShortHelpPrintTheUsageAlone)
{
    const std::string dir = make_scratch_dir();
    for (const char* word : {"--help", "-h"}) {
        // The answers would run a whole session if the dialog started.
        run_result r = run_talveros({word}, example("answers.txt"), dir);
        // A dialog started by mistake would show up here as extra output, not as a hang, because
        // the input answers it to the end.
        EXPECT_EQ(r.status, 0) << word;
        EXPECT_EQ(r.err, "") << word;
        EXPECT_EQ(r.out.compare(0, usage_start.size(), usage_start), 0) << r.out;
        for (const char* named : {"NEC2", "dish diameter", "feed diameter", "answers.txt",
                                  "Exit status", "nec2cuts", "feedeff", "./--help"})
            EXPECT_NE(r.out.find(named), std::string::npos) << word << ": " << named;
        std::istringstream lines(r.out);
        // At most 79 characters keeps a line from wrapping on an 80-column terminal.
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 79u) << line;
    }
    // Whole texts are compared, since the checks above cover only the start and a few words.
    EXPECT_EQ(run_talveros({"--help"}, "", dir).out, run_talveros({"-h"}, "", dir).out);
}

TEST(SelfDescription, VersionIsTheProjectVersion)
{
    run_result r = run_talveros({"--version"}, "", make_scratch_dir());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The first check ties the binary to the header's constant, the second to a literal, so a new
    // version number has to be changed here too.
    EXPECT_EQ(r.out, std::string("talveros ") + talveros_version + "\n");
    EXPECT_EQ(r.out, "talveros 1.0.0\n");
}

TEST(SelfDescription, UnwritableStandardOutputFails)
{
    for (const char* word : {"--help", "--version"}) {
        // The shell receives TALVEROS_BIN as $0 and execs it, so the status is the program's own.
        // Every write to /dev/full fails for lack of space, and buffered output may meet that
        // error only when flushed.
        run_result r = run_program("/bin/sh", {"-c", std::string("exec \"$0\" ") + word + " >/dev/full",
                                               TALVEROS_BIN},
                                   "", make_scratch_dir());
        EXPECT_EQ(r.status, 1) << word;
        EXPECT_EQ(r.err, "talveros: cannot write to standard output\n") << word;
    }
}

// Command lines that only look like --help or --version: their words are
// file names, and the run is the one that plain names give, byte for byte.
TEST(SelfDescription, EveryOtherCommandLineReachesTheDialog)
{
    struct case_ {
        std::vector<std::string> args;  // E, H and output names, in order
        // With 2, the E and H names are arguments and the output name is typed in the dialog; with
        // 0 all three are typed, so option words must also pass as answers.
        int on_command_line;            // how many of them are arguments
    };
    const std::vector<case_> cases = {
        {{"-x", "h.txt", "out.eps"}, 1},
        {{"--helpx", "h.txt", "out.eps"}, 1},
        {{"-help", "h.txt", "out.eps"}, 1},
        {{"--HELP", "h.txt", "out.eps"}, 1},
        {{"--version=1", "h.txt", "out.eps"}, 1},
        {{"-", "h.txt", "out.eps"}, 1},
        {{"./--help", "h.txt", "out.eps"}, 1},
        {{"--help", "extra", "out.eps"}, 2},
        {{"-h", "x", "out.eps"}, 2},
        {{"--version", "--help", "-h"}, 3},
        {{"-dash-name", "h.txt", "--version"}, 3},
        {{"--help", "-h", "out.eps"}, 0},
        {{"-h", "--version", "--help"}, 0},
    };
    for (const case_& c : cases) {
        std::string label;
        for (const std::string& a : c.args)
            label += "[" + a + "] ";
        label += std::to_string(c.on_command_line) + " on the command line";

        // The same session twice: under these names and under plain ones.
        const char* plain[] = {"plain-e.txt", "plain-h.txt", "plain.eps"};
        std::vector<std::string> args, plain_args;
        std::string names, plain_names;
        for (int i = 0; i < c.on_command_line; ++i) {
            args.push_back(c.args[i]);
            plain_args.push_back(plain[i]);
        }
        // Stops at 2 because the output name is asked for later, after the menu choice E. For the
        // "-x" case, with 1 argument, names is "h.txt\n" and out_answer is "out.eps\n".
        for (int i = c.on_command_line; i < 2; ++i) {
            names += c.args[i] + "\n";
            plain_names += std::string(plain[i]) + "\n";
        }
        const std::string out_answer = c.on_command_line < 3 ? c.args[2] + "\n" : "";
        const std::string plain_out_answer = c.on_command_line < 3 ? "plain.eps\n" : "";

        const std::string dir = make_scratch_dir();
        write_file(dir + "/" + c.args[0], example("feed-E.txt"));
        write_file(dir + "/" + c.args[1], example("feed-H.txt"));
        const std::string plain_dir = make_scratch_dir();
        write_file(plain_dir + "/plain-e.txt", example("feed-E.txt"));
        write_file(plain_dir + "/plain-h.txt", example("feed-H.txt"));

        // Diameters, the names not on the command line, one E report, quit.
        auto answers = [](const std::string& names, const std::string& output) {
            // The order must follow the dialog's prompts: a missing or extra line would shift each
            // later answer to the wrong question.
            return "P\n10\n1.5\n" + names + "E\n" + output + "Example feed\nY\n-0.3\nQ\n";
        };
        run_result r = run_talveros(args, answers(names, out_answer), dir);
        run_result p = run_talveros(plain_args, answers(plain_names, plain_out_answer), plain_dir);
        EXPECT_EQ(r.status, 0) << label << "\n" << r.out << r.err;
        EXPECT_EQ(r.status, p.status) << label;
        EXPECT_EQ(r.out, p.out) << label;
        EXPECT_EQ(r.err, p.err) << label;
        // Matching the plain run is not enough here: both runs would still agree if each printed
        // the usage.
        EXPECT_EQ(r.out.find("Usage:"), std::string::npos) << label;
        // The report is looked up under the odd name itself, which shows that the word really
        // served as the output file's name.
        EXPECT_EQ(without_date(read_file(dir + "/" + c.args[2])),
                  without_date(read_file(plain_dir + "/plain.eps")))
            << label;
    }
}

// A name that begins with a dash and names no file stops as any missing file.
TEST(SelfDescription, MissingDashNamesAreMissingFiles)
{
    for (const char* word : {"-x", "--helpx", "--versions"}) {
        run_result r = run_talveros({word}, "P\n10\n1.5\n", make_scratch_dir());
        EXPECT_EQ(r.status, 1) << word;
        EXPECT_EQ(r.err, "1 files specified \n") << word;
        const std::string tail = "Cannot open input file. \n";
        // Has to be an ASSERT: with shorter output the unsigned subtraction below would wrap and
        // substr would throw.
        ASSERT_GE(r.out.size(), tail.size()) << word;
        EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << word;
    }
}

}  // namespace
