// --offset with a field file takes the field's polarisation as prime
// focus does: an RHCP grid is taken as rhcp by auto and by --pol rhcp,
// with the figures --circular rhcp gives it.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "feedeff_support.h"
#include "run_program.h"

namespace {

// Runs feedeff on a synthetic right-hand circular grid in front of one offset dish and compares
// the ways of naming its polarisation. circular_grid writes the feed and offset_run adds a test's
// options to the common dish. The run with --circular rhcp is the reference that --pol auto and
// --pol rhcp must equal. Options that contradict the feed or each other must end with status 1 and
// an exact message.
const double pi = 3.14159265358979323846;
const double rad = pi / 180;

// cos^4(theta / 2) x - j y, y the x feed turned by 90 degrees: right-hand
// circular in e^{+jwt}; as a plain grid every 2 degrees and 10 of phi.
std::string circular_grid()
{
    std::ostringstream out;
    // Seventeen digits give the reader back the doubles computed here, so rounding in the file
    // does not enter the comparison.
    out.precision(17);
    for (int p = 0; p < 360; p += 10)
        for (int t = 0; t <= 180; t += 2) {
            const double th = t * rad, phi = p * rad, a = std::pow(std::cos(th / 2), 4);
            const std::complex<double> j(0, 1);
            // This is a e^{-j phi}, and E_phi below is -j times it: both have magnitude a, with
            // phases -phi and -phi - 90 degrees. At phi = 30 the file holds -30 and -120.
            const std::complex<double> et = a * (std::cos(phi) - j * std::sin(phi));
            const std::complex<double> ep = a * (-std::sin(phi) - j * std::cos(phi));
            out << t << ' ' << p << ' ' << std::abs(et) << ' ' << std::arg(et) / rad << ' '
                << std::abs(ep) << ' ' << std::arg(ep) / rad << '\n';
        }
    return out.str();
}

const std::vector<std::string> dish = {"--offset", "--dish", "30", "--focal", "18", "--clearance",
                                       "2", "--format", "csv"};

run_result offset_run(const std::string& dir, std::vector<std::string> more)
{
    // A test's options follow the dish's and the file name comes last, so a later --format json
    // takes the place of the csv in the list.
    std::vector<std::string> args = dish;
    args.insert(args.end(), more.begin(), more.end());
    args.push_back("rhcp.txt");
    return run_feedeff(args, dir);
}

}  // namespace

TEST(OffsetPolarisation, FieldFileTakesItsOwn)
{
    const std::string dir = make_scratch_dir();
    write_file(dir + "/rhcp.txt", circular_grid());
    run_result circular = offset_run(dir, {"--circular", "rhcp"});
    ASSERT_EQ(circular.status, 0) << circular.err;
    const std::vector<std::string> row = split(lines_of(circular.out).at(1), ',');
    EXPECT_GT(std::stod(row[7]), 0.99) << circular.out;  // polarisation
    for (const char* pol : {"auto", "rhcp"}) {
        SCOPED_TRACE(pol);
        run_result r = offset_run(dir, {"--pol", pol});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, circular.out);
    }
    std::vector<std::string> json = {"--format", "json"};
    run_result j = offset_run(dir, json);
    EXPECT_NE(j.out.find("\"polarization\": \"rhcp\""), std::string::npos) << j.out;

    // The grid has no left-hand part on the axis, so lhcp is refused and the message names the
    // sense that fits.
    run_result lhcp = offset_run(dir, {"--pol", "lhcp"});
    EXPECT_EQ(lhcp.status, 1);
    EXPECT_EQ(lhcp.err, "feedeff: rhcp.txt: --pol lhcp: the feed's co-polar field in lhcp on the "
                        "axis is far below its field in rhcp; --pol rhcp fits this feed\n");
    run_result both = offset_run(dir, {"--pol", "x", "--circular", "rhcp"});
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.err, "feedeff: --pol x and --circular both give the polarisation; --pol alone "
                        "serves a field file\n");
}

TEST(OffsetPolarisation, PatternFilesNameCircular)
{
    const std::string dir = model_dir("dipole-disc");
    // Here the feed is two pattern files, so --pol is refused although rhcp is a valid value of
    // it.
    run_result r = run_feedeff({"--offset", "--dish", "30", "--focal", "18", "--clearance", "2",
                                "--pol", "rhcp", "E.txt", "H.txt"},
                               dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "feedeff: --pol and --time-sign go with a field file (FILE or --nec2); the "
                     "pattern files of a circular feed take --circular rhcp or lhcp (feedeff "
                     "--help tells the options)\n");
}
