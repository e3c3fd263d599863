/*
 * Runs the talveros program as a child process on pattern files written into a scratch folder,
 * then judges it by exit status, output text and the files it leaves behind. Each case is a row of
 * file text plus the expected outcome, and the loops give each run a scripted set of console
 * answers. Refusals are held to the exact message, while the stranger inputs need only a fixed
 * exit status and output free of sanitizer reports, nan and inf.
 */
#include <gtest/gtest.h>

#include <string>

#include "run_program.h"

namespace {

// Serves as the other plane's file, so a refusal can only come from bad.txt.
const std::string good = "0 0 0\n90 10 20\n180 20 40\n";  // resamples cleanly

// Angles run 0, 1, ... n-1, so 181 points end exactly at 180 degrees and 182 points break only the
// count limit, not the rising order.
std::string many_points(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::to_string(i) + " 0 0\n";
    return s;
}

bool sanitizer_quiet(const run_result& r)
{
    // Matches the wording of UBSan ("runtime error") and of ASan and its relatives ("Sanitizer").
    // UBSan by default reports and carries on, so the exit status alone would not show its
    // findings.
    return r.err.find("runtime error") == std::string::npos &&
           r.err.find("Sanitizer") == std::string::npos;
}

// Files the reader refuses: the message names the file and the fault.
TEST(BadPattern, RefusedWithAMessage)
{
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // In the second row the line "-5 0 0" still leaves the count at 0, so a line starting with a
    // minus sign is taken as description, not data. In the last row -4000 dB is a power ratio of
    // 1e-400, too small for a double.
    const Case cases[] = {
        {"empty", "", "talveros: bad.txt: needs at least 2 data points, has 0\n"},
        {"descriptions only", "a title\n\n-5 0 0\n", "talveros: bad.txt: needs at least 2 data points, has 0\n"},
        {"one point", "Title\n0 0 0\n", "talveros: bad.txt: needs at least 2 data points, has 1\n"},
        {"182 points", many_points(182), "talveros: bad.txt: more than 181 data points; the limit is 181\n"},
        {"equal angles", "0 0 0\n5 1 0\n5 2 0\n",
         "talveros: bad.txt: angles must increase from one data line to the next; "
         "the data line with angle 5 does not\n"},
        {"falling angles", "0 0 0\n10 1 0\n7.5 2 0\n",
         "talveros: bad.txt: angles must increase from one data line to the next; "
         "the data line with angle 7.5 does not\n"},
        {"unreadable angle", "0 0 0\n2e 3 4\n4 0.4 0\n",
         "talveros: bad.txt: the data line \"2e 3 4\" has no angle that reads as a number\n"},
        {"overflowing angle", "0 0 0\n1e999 3 4\n",
         "talveros: bad.txt: the data line \"1e999 3 4\" has no angle that reads as a number\n"},
        {"huge power", "0 0 0\n10 -4000 0\n",
         "talveros: bad.txt: the data line with angle 10 has a dB value out of range\n"},
    };
    for (const Case& c : cases) {
        std::string dir = make_scratch_dir();
        write_file(dir + "/bad.txt", c.text);
        write_file(dir + "/good.txt", good);
        // The bad file takes the first place and then the second, and the message must be the same
        // for both.
        for (int plane = 0; plane < 2; ++plane) {
            std::vector<std::string> args = plane == 0 ? std::vector<std::string>{"bad.txt", "good.txt", "out.eps"}
                                                       : std::vector<std::string>{"good.txt", "bad.txt", "out.eps"};
            run_result r = run_talveros(args, "P\n10\n1.5\nE\nT\nN\n0\nQ\n", dir);
            EXPECT_EQ(r.status, 1) << c.what;
            EXPECT_EQ(r.err, "3 files specified \n" + c.message) << c.what;
            EXPECT_FALSE(file_exists(dir + "/out.eps")) << c.what;
        }
    }
}

TEST(BadPattern, Exactly181PointsAreRead)
{
    std::string dir = make_scratch_dir();
    write_file(dir + "/e.txt", many_points(181));
    run_result r = run_talveros({"e.txt", "e.txt"}, "P\n10\n1.5\nQ\n", dir);
    EXPECT_EQ(r.status, 0);
    // The last of the 181 samples must arrive at index 180 with its angle intact, so the limit is
    // inclusive.
    EXPECT_NE(r.out.find("180: 180.0000\t0.00"), std::string::npos);
}

// Hostile files: read as the format says or refused, never a crash.
TEST(BadPattern, HostileFilesNeverCrash)
{
    std::string garbage;
    // The multiplier is odd, so each run of 256 steps yields every byte value once, line ends and
    // NUL included.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    std::string nuls = std::string("0 0 0\n\0\0\0\n5\0 1 1\n", 15) + "10 2 2\n";
    const std::string huge_line = std::string(10000, '7') + "\n" + std::string(10000, ' ') + "\n" + good;
    struct Case {
        const char* what;
        std::string text;
        int status;  // expected exit status
    };
    // Overflowing or nan values in the dB and phase columns are accepted with status 0, whereas an
    // angle of 1e999 is refused in the table above.
    const Case cases[] = {
        {"binary garbage", garbage, 1},
        {"NUL bytes", nuls, 0},
        {"10000-character lines", huge_line, 1},
        {"1e999 and nan", "0 0 0\n10 1e999 nan\n20 nan 1e999\n30 inf -inf\n", 0},
        {"huge angles", "0 0 0\n1e300 3 3\n", 0},
        {"huge phases", "0 0 1e300\n10 3 -1e300\n20 6 1e300\n180 6 0\n", 1},
        {"tiny steps", "0 0 0\n1e-300 0 0\n2e-300 0 0\n180 0 0\n", 0},
    };
    for (const Case& c : cases) {
        std::string dir = make_scratch_dir();
        write_file(dir + "/bad.txt", c.text);
        run_result r = run_talveros({"bad.txt", "bad.txt"}, "P\n10\n1.5\nQ\n", dir);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        // Reads as an implication: if the status is 1, stderr must hold one of the two known
        // explanations.
        EXPECT_TRUE(r.status != 1 || r.err.find("talveros: ") != std::string::npos ||
                    r.err.find("Bogus interpolation") != std::string::npos)
            << c.what << "\n" << r.err;
        EXPECT_TRUE(sanitizer_quiet(r)) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out.find("nan"), std::string::npos) << c.what;
        EXPECT_EQ(r.out.find("inf"), std::string::npos) << c.what;
    }
}

}  // namespace
