/*
 * Writes small pattern files to a scratch directory, reads them with fpdata_in, and checks both
 * the echo on the console and the values stored in g. Each echoed point shows its index, angle, dB
 * value, power ratio, phase in degrees and stored phase in radians. The reader takes over the
 * console's number format and leaves its own behind, so a test about the format keeps one capture
 * over all its reads. Missing fields and phase steps depend on earlier lines, so the order of the
 * lines in a file matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

#include "console_capture.h"
#include "model/feedphase.h"
#include "run_program.h"

namespace {

// A new fixture is made for each test, so each one starts with an unused feedphase and its own
// scratch directory. Tests that need a second fresh object replace g themselves.
class Reader : public ::testing::Test {
protected:
    void SetUp() override { dir = make_scratch_dir(); }

    // Reads text as a pattern file and returns the echo.
    std::string read(const std::string& text)
    {
        std::string path = dir + "/pattern.txt";
        write_file(path, text);
        // The capture starts after the file is written and lasts until the text has been returned,
        // so it holds the echo and nothing else.
        console_capture console;
        g->fpdata_in(path.c_str());
        return console.text();
    }

    std::string dir;
    std::unique_ptr<feedphase> g = std::make_unique<feedphase>();
};

TEST_F(Reader, EchoesPointsWithTheirPrecisions)
{
    std::string echo = read("10 1.5 -20\n12 0.1 -1.5\n");
    // The first angle has 6 decimals because it uses the precision found on the console. The last
    // field of each line sets 4, which the next angle then inherits. The ratio is 10^(-dB/10), so
    // 1.5 dB gives 0.7079.
    EXPECT_EQ(echo,
              "0: 10.000000\t1.50\t0.7079\t-20.000\t-0.3491\n"
              "1: 12.0000\t0.10\t0.9772\t-1.500\t-0.0262\n");
    EXPECT_EQ(g->in_count, 2);
    EXPECT_EQ(g->npatt, 1);
    EXPECT_DOUBLE_EQ(g->in_radians[0], -20.0 / 57.29577951);
}

TEST_F(Reader, SecondFileStartsAtFourDecimals)
{
    console_capture console;  // one console for both files, as in a run
    write_file(dir + "/e.txt", "0 0 0\n5 0 0\n");
    write_file(dir + "/h.txt", "0 3 0\n10 10 0\n");
    g->fpdata_in((dir + "/e.txt").c_str());
    g->fpdata_in((dir + "/h.txt").c_str());
    EXPECT_EQ(console.text(),
              "0: 0.000000\t0.00\t1.0000\t0.000\t0.0000\n"
              "1: 5.0000\t0.00\t1.0000\t0.000\t0.0000\n"
              "0: 0.0000\t3.00\t0.5012\t0.000\t0.0000\n"
              "1: 10.0000\t10.00\t0.1000\t0.000\t0.0000\n");
    // npatt has gone up once for each file, while in_count is the number of points in the second
    // file alone and not the sum of 4.
    EXPECT_EQ(g->npatt, 2);
    EXPECT_EQ(g->in_count, 2);
}

TEST_F(Reader, DescriptionLinesOfEveryKind)
{
    // This line is 100 characters long, so it is read as a piece of 80 and a piece of 20. The
    // second piece starts with the digits 20, which makes it a point at 20 degrees with dB and
    // phase carried over.
    const std::string d100 = "D" + std::string(79, 'x') + "20 chars of the rest";
    const std::string a80 = "A" + std::string(79, 'y');
    const std::string long90 = "L" + std::string(89, 'z');
    std::string echo = read("Header line\n"
                            "\n"
                            " 5 1 1 indented data is a description\n"
                            "\t7 tab\n"
                            "-10 3 4 negative angle\n"
                            "+3 plus\n"
                            ".5 point\n"
                            "0 0 10 first point\n" +
                            d100 + "\n" + a80 + "\n" +
                            "30 2 11\n" + long90 + "\n");
    // Only a digit in the first column makes a data line; a blank, tab, sign or decimal point
    // makes a description. Descriptions are echoed up to 78 characters, so the last two of a full
    // piece are not shown.
    EXPECT_EQ(echo,
              "Header line\n"
              "\n"
              " 5 1 1 indented data is a description\n"
              "\t7 tab\n"
              "-10 3 4 negative angle\n"
              "+3 plus\n"
              ".5 point\n"
              "0: 0.000000\t0.00\t1.0000\t10.000\t0.1745\n" +
                  d100.substr(0, 78) + "\n" +
                  // the second piece begins with a digit: a data line
                  "1: 20.0000\t0.00\t1.0000\t10.000\t0.1745\n" +
                  a80.substr(0, 78) + "\n" +
                  "\n"  // the empty piece after an 80-character line
                  "2: 30.0000\t2.00\t0.6310\t11.000\t0.1920\n" +
                  long90.substr(0, 78) + "\n" + std::string(10, 'z') + "\n");
}

TEST_F(Reader, MissingFieldsCarryTheLastValues)
{
    std::string echo = read("5 3\n"           // phase missing on the first line: 0
                            "10 6 45\n"
                            "15 9\n"          // phase carried
                            "20,1,2\n"        // commas: dB and phase carried
                            "1998 measured\n" // a year: a data line
                            "2000 1e 7\n");   // "1e" fails: the rest carried
    // Reading a line stops at the first field that fails. After "1e" the 7 is never reached, so
    // the last point keeps 9 dB and 45 degrees.
    EXPECT_EQ(echo,
              "0: 5.000000\t3.00\t0.5012\t0.000\t0.0000\n"
              "1: 10.0000\t6.00\t0.2512\t45.000\t0.7854\n"
              "2: 15.0000\t9.00\t0.1259\t45.000\t0.7854\n"
              "3: 20.0000\t9.00\t0.1259\t45.000\t0.7854\n"
              "4: 1998.0000\t9.00\t0.1259\t45.000\t0.7854\n"
              "5: 2000.0000\t9.00\t0.1259\t45.000\t0.7854\n");
    EXPECT_EQ(g->in_count, 6);
}

TEST_F(Reader, UnwrapsPhaseSteps)
{
    read("0 0 170\n"
         "1 0 -170\n"  // -340: +360 from here on
         "2 0 -160\n"
         "3 0 20\n"    // +180 exactly: no correction
         "4 0 -170\n"  // -190: another +360
         "5 0 175\n"); // +345: back by 360
    // The steps are taken between the phases as written, and the correction adds up: 0, 360, 360,
    // 360, 720 and 360 degrees. The fifth value is therefore -170 + 720 = 550, and the last is 175
    // + 360 = 535.
    const double expect_deg[] = {170, 190, 200, 380, 550, 535};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(g->in_radians[i], expect_deg[i] / 57.29577951, 1e-12) << i;
    // Exact equality holds only if the correction is added in degrees before the division.
    EXPECT_EQ(g->in_radians[1], (-170.0 + 360.0) / 57.29577951);
}

TEST_F(Reader, NecModeFlipsStoredPhaseOnly)
{
    g->NEC_mode = -1.0f;
    std::string echo = read("0 0 170\n1 0 -170\n");
    // The degree column shows the phase as read. The stored value has the opposite sign and is
    // unwrapped too: the second point is -(-170 + 360) = -190 degrees, or -3.3161 radians.
    EXPECT_EQ(echo,
              "0: 0.000000\t0.00\t1.0000\t170.000\t-2.9671\n"
              "1: 1.0000\t0.00\t1.0000\t-170.000\t-3.3161\n");
}

TEST_F(Reader, LeavesLaterEntriesAndConsoleFormat)
{
    // A marker beyond the two points of the file shows that unused entries are left as they were
    // and not cleared.
    g->in_ang[5] = 99.0;
    console_capture console;
    write_file(dir + "/p.txt", "0 0 0\n1 1 1");  // no newline at the end
    g->fpdata_in((dir + "/p.txt").c_str());
    EXPECT_EQ(g->in_count, 2);
    EXPECT_EQ(g->in_ang[5], 99.0);
    // Code that prints after the reader inherits this format, so changing it would alter later
    // output.
    EXPECT_TRUE(std::cout.flags() & std::ios::fixed);
    EXPECT_TRUE(std::cout.flags() & std::ios::showpoint);
    EXPECT_EQ(std::cout.precision(), 4);
}

TEST_F(Reader, CrLfFileReadsLikeLf)
{
    std::string crlf = read("Title\r\n0 0 0\r\n10 3 -20\r\n");
    std::unique_ptr<feedphase> lf_obj = std::make_unique<feedphase>();
    // The second read needs an object without earlier points or a file count, so that only the
    // line ends differ between the two runs.
    std::swap(g, lf_obj);
    std::string lf = read("Title\n0 0 0\n10 3 -20\n");
    EXPECT_EQ(crlf, lf);
}

}  // namespace

// The echo in whatever number format the console was left in, against the
// same points written field by field by a stream in that format.
TEST_F(Reader, EchoFollowsTheConsoleFormat)
{
    struct Case {
        std::ios::fmtflags set;
        std::streamsize precision;
        int width;
    };
    // The cases vary one setting at a time: precision from 0 to 60, a plus sign, hexadecimal,
    // capital letters, and a pending field width.
    const Case cases[] = {
        {std::ios::fmtflags{}, 6, 0},  {std::ios::fmtflags{}, 0, 0}, {std::ios::fmtflags{}, 17, 0},
        {std::ios::fmtflags{}, 60, 0}, {std::ios::showpos, 6, 0},    {std::ios::hex, 6, 0},
        {std::ios::uppercase, 6, 0},   {std::ios::fmtflags{}, 6, 7},
    };
    const std::string text = "0 1.25 -179.5\n10 0 0\n12.5 40.125 181\n";
    const double points[][3] = {{0, 1.25, -179.5}, {10, 0, 0}, {12.5, 40.125, 181}};
    for (const Case& c : cases) {
        std::ostringstream want;
        want.setf(c.set | std::ios::fixed | std::ios::showpoint);
        want.precision(c.precision);
        for (int i = 0; i < 3; ++i) {
            const double* p = points[i];
            const double ratio = std::pow(10.0, -p[1] * 0.1);
            // The third phase is 181 degrees above the one before it, which is more than 180, so
            // one turn is taken off and -179 degrees is stored. The step before it is 179.5 and
            // needs no correction.
            const double turns = i == 2 ? -360.0 : 0.0;
            // The width pads the index of the first line alone, because it returns to 0 after one
            // field.
            want.width(i == 0 ? c.width : 0);
            want << i << ": " << p[0] << '\t' << std::setprecision(2) << p[1] << '\t'
                 << std::setprecision(4) << ratio << '\t' << std::setprecision(3) << p[2] << '\t'
                 << std::setprecision(4) << (p[2] + turns) / 57.29577951 << '\n';
        }
        std::string path = dir + "/pattern.txt";
        write_file(path, text);
        console_capture console;
        // The settings are made after the capture has begun, so that they are the ones the reader
        // finds.
        std::cout.setf(c.set);
        std::cout.precision(c.precision);
        std::cout.width(c.width);
        g = std::make_unique<feedphase>();
        g->fpdata_in(path.c_str());
        EXPECT_EQ(console.text(), want.str()) << std::hex << c.set << std::dec << " " << c.precision;
        // Whatever precision the console began with, the reader leaves it at 4.
        EXPECT_EQ(std::cout.precision(), 4);
    }
}
