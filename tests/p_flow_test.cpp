/*
 * Runs talveros with scripted answers on standard input and checks how it asks for an illumination
 * angle and a feed shift. run_p writes a small pattern file, sends the fixed answers that lead up
 * to these two questions and then the case's own. The tests judge the run by its exit status, its
 * error text and the number of times a prompt or rule was printed, which count supplies. The last
 * test sends a whole script of its own and reads the two plots it leaves.
 */
#include <gtest/gtest.h>

#include <string>

#include "run_program.h"

namespace {

// One pattern serves as both cuts, since the tests look at the dialogue and not at the plotted
// values.
const std::string pattern = "0 0 0\n30 1.5 -20\n60 6 -40\n90 12 -70\n120 18 -100\n180 20 -130\n";
const std::string angle_prompt = "Enter illumination full angle in degrees: ";
const std::string shift_prompt = "Enter maximum feed shift in whole wavelengths: ";
const std::string angle_rule =
    " The illumination full angle must be greater than 0 and less than 360 degrees.\n";
const std::string shift_rule =
    " The maximum feed shift must be a whole number of wavelengths from 1 to 1000.\n";

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    // Resuming one character further on would also count overlapping matches.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

run_result run_p(const std::string& answers)
{
    std::string dir = make_scratch_dir();
    write_file(dir + "/e.txt", pattern);
    return run_talveros({"e.txt", "e.txt", "out.eps"}, "P\n10\n1.5\nP\nT\nN\n" + answers, dir);
}

// Answers that are out of range or no number are explained and asked again.
TEST(PFlow, WrongAnswersAreAskedAgain)
{
    struct Case {
        std::string answers;
        int angle_rules, shift_rules;
    };
    // Both limits of the angle are excluded, while 1 and 1000 are allowed for the shift. In the
    // sixth case 1e is refused, 1e-300 passes as above 0, and 99999999999, too large for an int,
    // is refused as a shift before 1 is taken.
    const Case cases[] = {
        {"120\n3\nQ\n", 0, 0},
        {"0\n-5\n360\nabc\n120\n3\nQ\n", 4, 0},
        {"359.5\n0\n-2\nx\n1\nQ\n", 0, 3},
        {"120 junk\n3\nQ\n", 0, 1},  // "junk" is not a number for the shift
        {"120\n2.5\nQ\n", 0, 0},     // 2; ".5" is dropped by the menu
        {"1e\n1e-300\n99999999999\n1\nQ\n", 1, 1},
        {"120\n1001\n2147483647\n1000\nQ\n", 0, 2},
    };
    for (const Case& c : cases) {
        run_result r = run_p(c.answers);
        EXPECT_EQ(r.status, 0) << c.answers << r.err;
        EXPECT_EQ(count(r.out, angle_rule), c.angle_rules) << c.answers;
        EXPECT_EQ(count(r.out, shift_rule), c.shift_rules) << c.answers;
        // Each refusal brings the question back once, so prompts number one more than refusals.
        EXPECT_EQ(count(r.out, angle_prompt), c.angle_rules + 1) << c.answers;
        EXPECT_EQ(count(r.out, shift_prompt), c.shift_rules + 1) << c.answers;
        EXPECT_EQ(count(r.out, " Use Ghostscript to view or print output file.\n"), 1) << c.answers;
    }
}

TEST(PFlow, EndOfInputEndsTheRun)
{
    struct Case {
        std::string answers;
        std::string message;
    };
    // In the last case the 0 has no newline after it; it is still read and refused, and the input
    // ends at the repeated question.
    const Case cases[] = {
        {"", "talveros: input ended before the illumination angle was given\n"},
        {"abc\n", "talveros: input ended before the illumination angle was given\n"},
        {"120\n", "talveros: input ended before the maximum feed shift was given\n"},
        {"120\n0", "talveros: input ended before the maximum feed shift was given\n"},
    };
    for (const Case& c : cases) {
        run_result r = run_p(c.answers);
        EXPECT_EQ(r.status, 1) << c.answers;
        EXPECT_EQ(r.err, "3 files specified \n" + c.message) << c.answers;
    }
}

}  // namespace

namespace {

// An "E" shift that is no number counts as 0.0. Its text stays unread, so
// the menu fails, the same kind of report runs again and its output-name
// question takes that text.
TEST(EFlow, ShiftThatIsNoNumber)
{
    std::string dir = make_scratch_dir();
    write_file(dir + "/e.txt", pattern);
    run_result r = run_talveros({"e.txt", "e.txt", "out.eps"},
                                "P\n10\n1.5\nE\nT\nN\nabc\nT2\nN\n0.25\nQ\n", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // The first plot takes its name from the command line, so the question appears just for the
    // second, which is then saved as abc.
    EXPECT_EQ(count(r.out, "Output file (should be .EPS ): "), 1);
    EXPECT_EQ(count(r.out, "Plot dish efficiency for specified phase center"), 2);
    std::string first = read_file(dir + "/out.eps");
    EXPECT_NE(first.find(" (Phase Center = 0) show\n"), std::string::npos);
    EXPECT_NE(first.find(" ( beyond aperture) show\n"), std::string::npos);
    std::string second = read_file(dir + "/abc");
    EXPECT_NE(second.find("%%Title: (T2) \n"), std::string::npos);
    EXPECT_NE(second.find(" (Phase Center = 0.25) show\n"), std::string::npos);
}

}  // namespace
