// Unit tests of the NEC-2 output reader and the cutting and writing of
// pattern files. The fixtures in data/nec2 are nec2c outputs of the
// tiny decks beside them, with the segmentation, current and timing
// sections taken out.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/output_files.h"
#include "farfield/cuts.h"
#include "farfield/nec_output.h"
#include "farfield/pattern_text.h"
#include "nec2cuts/options.h"
#include "run_program.h"

namespace {

// EXPECT is used because ASSERT can only stand in a function returning void. A fixture that fails
// to read is reported with the reader's message, and the caller carries on with whatever the
// reader left in nec.
nec_output read_fixture(const std::string& name)
{
    nec_output nec;
    std::string error;
    EXPECT_TRUE(read_nec_file(data_path("nec2/" + name), nec, error)) << error;
    return nec;
}

// Hands the text straight to the stream reader, so a test can feed damaged output without a file.
// The result is returned unchecked because some callers expect a refusal and then look at error.
bool read_text(const std::string& text, nec_output& nec, std::string& error)
{
    std::istringstream in(text);
    return read_nec_output(in, nec, error);
}

// The unparsed text, for tests that damage one spot with replaced() before reading it.
std::string fixture_text(const std::string& name) { return read_file(data_path("nec2/" + name)); }

// Changes the first match only, so from must be long enough to hit the intended row first. A text
// without a match fails the test; otherwise a case could go on to check the undamaged fixture.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    std::string::size_type at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT does not leave the function, and std::string::replace throws std::out_of_range when
    // given npos.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Reads and cuts in one step for tests that expect success. Only the polarisation is set; the
// request's other fields keep their defaults, so no frequency is asked for.
feed_cuts cut_fixture(const std::string& name, polarisation pol)
{
    cut_request request;
    request.pol = pol;
    feed_cuts cuts;
    std::string error;
    EXPECT_TRUE(make_cuts(read_fixture(name), request, cuts, error)) << error;
    return cuts;
}

// The counterpart of cut_fixture for requests that must be refused: it returns the message, so
// that a test can compare all of it or search for a part.
std::string cut_error(const nec_output& nec, const cut_request& request)
{
    feed_cuts cuts;
    std::string error;
    EXPECT_FALSE(make_cuts(nec, request, cuts, error));
    return error;
}

// The path and comments are fixed here and do not come from the fixture, so the description lines
// are predictable. The path has a folder in front on purpose: the written heading names only
// tiny.out.
std::string file_text(const feed_cuts& cuts, bool e_plane, polarisation pol)
{
    cut_source source{"models/tiny.out", {"Tiny test model", "second comment"}, pol};
    return pattern_file_text(cuts, e_plane, source);
}

// Sorts lines by their first character: a digit means data, anything else description. A line
// starting with a minus sign thus counts as description, which is why an angle of -0.00 matters
// below. The empty test comes first because it guards line[0].
bool is_data_line(const std::string& line)
{
    return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

// Drops the description lines, which name the plane, phi and polarisation. What remains can be
// compared between models whose headings differ but whose fields agree.
std::vector<std::string> data_lines(const std::string& text)
{
    std::vector<std::string> data;
    for (const std::string& line : lines_of(text))
        if (is_data_line(line))
            data.push_back(line);
    return data;
}

// Builds a row by hand at 1296 MHz with line number 0 and fixed phases, 10 degrees for E(THETA)
// and 20 for E(PHI). With polarisation x the H-plane is -E(PHI), so its phase is written as 20 -
// 180 = -160.
pattern_row row(double theta, double phi, double eth, double eph)
{
    return pattern_row{1296.0, theta, phi, eth, 10.0, eph, 20.0, 0};
}

}  // namespace

// The fixture has two tables of seven angles, 0 to 180 degrees in steps of 30. Rows 0 to 6 are the
// phi = 0 cut and rows 7 to 13 the phi = 90 cut, which gives the indices used below.
TEST(Nec2cutsReader, ReadsCommentsFrequencyAndEveryRow)
{
    nec_output nec = read_fixture("tiny.out");
    EXPECT_EQ(nec.comments,
              (std::vector<std::string>{"Tiny test model: dipole with a reflector rod, 1296 MHz",
                                        "106 mm dipole along x, 116 mm rod 30 mm behind it"}));
    EXPECT_EQ(nec.tables, 2);
    // ASSERT, because the lines below index up to row 13.
    ASSERT_EQ(nec.rows.size(), 14u);

    const pattern_row& first = nec.rows[0];
    EXPECT_EQ(first.freq_mhz, 1296.0);
    EXPECT_EQ(first.theta, 0.0);
    EXPECT_EQ(first.phi, 0.0);
    EXPECT_EQ(first.eth_mag, 1.2947);
    EXPECT_EQ(first.eth_phase, -98.60);
    EXPECT_EQ(first.eph_mag, 0.0);
    EXPECT_EQ(first.line, 102);

    // At the null on the dipole's axis nec2c leaves the SENSE column blank.
    const pattern_row& null = nec.rows[3];
    EXPECT_EQ(null.theta, 90.0);
    // The blank column leaves the row one word short. Exact values here show that the field
    // columns are still found and have not slipped by one.
    EXPECT_EQ(null.eth_mag, 2.6647e-12);
    EXPECT_EQ(null.eth_phase, 86.13);

    const pattern_row& h = nec.rows[7];
    EXPECT_EQ(h.theta, 0.0);
    EXPECT_EQ(h.phi, 90.0);
    EXPECT_EQ(h.eph_mag, 1.2947);
    // The reader keeps the phase as printed. The turn by 180 degrees, here to 81.40 - 180 =
    // -98.60, belongs to make_cuts.
    EXPECT_EQ(h.eph_phase, 81.40);
    EXPECT_EQ(nec.rows[13].theta, 180.0);
    EXPECT_EQ(nec.rows[13].eph_phase, 14.70);
}

// The second comment is replaced by text that looks like both a table heading and a frequency
// line. Were it taken for either, the table count would leave 2 or the rows would carry 1 MHz in
// place of 1296.
TEST(Nec2cutsReader, CommentsAreOnlyComments)
{
    std::string text =
        replaced(fixture_text("tiny.out"), "106 mm dipole along x, 116 mm rod 30 mm behind it",
                 "RADIATION PATTERNS at FREQUENCY : 1.0000E+00 MHz");
    nec_output nec;
    std::string error;
    ASSERT_TRUE(read_text(text, nec, error)) << error;
    EXPECT_EQ(nec.comments.size(), 2u);
    EXPECT_EQ(nec.comments[1], "RADIATION PATTERNS at FREQUENCY : 1.0000E+00 MHz");
    EXPECT_EQ(nec.tables, 2);
    EXPECT_EQ(nec.rows.size(), 14u);
    EXPECT_EQ(nec.rows[0].freq_mhz, 1296.0);
}

// Each frequency gives one table that holds both cuts, so 2 tables make 28 rows: the first 14 at
// 1296 MHz and the next 14 at 1320 MHz. The phases of rows 14 and 27 show that the second table's
// own values are kept.
TEST(Nec2cutsReader, FollowsTheFrequencyLoop)
{
    // One RP card with both cuts, run at two frequencies; after the last
    // table nec2c prints the next card with no blank line between.
    nec_output nec = read_fixture("tiny-freqs.out");
    EXPECT_EQ(nec.tables, 2);
    ASSERT_EQ(nec.rows.size(), 28u);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(nec.rows[i].freq_mhz, 1296.0);
    for (int i = 14; i < 28; ++i)
        EXPECT_EQ(nec.rows[i].freq_mhz, 1320.0);
    EXPECT_EQ(nec.rows[14].eth_phase, -104.94);
    EXPECT_EQ(nec.rows[27].eph_phase, 18.54);
}

TEST(Nec2cutsReader, RefusesTablesItCannotRead)
{
    const std::string tiny = fixture_text("tiny.out");
    struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"garbled number", replaced(tiny, "9.9294E-01    -96.89", "9.9294E-0X    -96.89"),
         "line 103: not a row of the RADIATION PATTERNS table"},
        {"missing column",
         replaced(tiny, "9.9294E-01    -96.89  0.0000E+00", "9.9294E-01    -96.89"),
         "line 103: not a row"},
        {"negative magnitude", replaced(tiny, "9.9294E-01", "-9.9294E-01"), "line 103: not a row"},
        // The gains, axial ratio and tilt are checked as numbers, not kept.
        {"garbled gain", replaced(tiny, "4.03  -999.99", "4.0X  -999.99"), "line 103: not a row"},
        {"gain beyond a double", replaced(tiny, "4.03  -999.99", "4E999  -999.99"),
         "line 103: not a row"},
        {"gain of two signs", replaced(tiny, "4.03  -999.99", "--4.03  -999.99"),
         "line 103: not a row"},
        {"gain without digits", replaced(tiny, "4.03  -999.99", "-.E5  -999.99"),
         "line 103: not a row"},
        {"tilt of two points", replaced(tiny, "0.0000     -0.00 LINEAR  9.9294E-01",
                                        "0.0000     -0.0.0 LINEAR  9.9294E-01"),
         "line 103: not a row"},
        {"no field columns", replaced(tiny, "E(THETA)", "E(THETX)"),
         "line 97: RADIATION PATTERNS table without E(THETA) and E(PHI) columns"},
        {"no column heads",
         tiny.substr(0, tiny.find("RADIATION PATTERNS") + 30) + "\n\n\n\n\n\n\n\n\n\n",
         "line 97: RADIATION PATTERNS heading without the column heads"},
    };
    // The message is searched for and not compared whole, because the cases give only its telling
    // part.
    for (const auto& c : cases) {
        nec_output nec;
        std::string error;
        EXPECT_FALSE(read_text(c.text, nec, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// All but one of these forms spell 4.03, for instance 403E-2 and .403E1; "4." is a number with no
// digits after the point. The gain is not kept in a row, so acceptance and an unchanged row count
// are all there is to check.
TEST(Nec2cutsReader, TakesEveryNumberFormOfTheGainColumns)
{
    const std::string tiny = fixture_text("tiny.out");
    for (const char* gain : {"+4.03", "4.03E+00", "4.03e0", "403E-2", ".403E1", "4.", "4.03E+000"}) {
        nec_output nec;
        std::string error;
        EXPECT_TRUE(read_text(replaced(tiny, "4.03  -999.99", std::string(gain) + "  -999.99"), nec,
                              error))
            << gain << ": " << error;
        EXPECT_EQ(nec.rows.size(), read_fixture("tiny.out").rows.size()) << gain;
    }
}

TEST(Nec2cutsReader, TakesTheOlderFrequencyLineAndNoFrequency)
{
    const std::string tiny = fixture_text("tiny.out");
    nec_output nec;
    std::string error;
    ASSERT_TRUE(read_text(replaced(tiny, "FREQUENCY : 1.2960E+03 MHz", "FREQUENCY= 1.2960E+03 MHZ"),
                          nec, error));
    EXPECT_EQ(nec.rows[0].freq_mhz, 1296.0);

    // Without a frequency line the rows are still read, with NaN as their frequency. The same nec
    // is used again: row 0 held 1296 after the first read, so NaN there also shows that a read
    // replaces the earlier rows and does not add to them.
    ASSERT_TRUE(read_text(replaced(tiny, "FREQUENCY : 1.2960E+03 MHz", ""), nec, error));
    // NaN compares unequal even to itself, so EXPECT_EQ could not test this.
    EXPECT_TRUE(std::isnan(nec.rows[0].freq_mhz));
    feed_cuts cuts;
    // A default request names no frequency and so still gets its cuts; the heading then says that
    // the frequency is unknown.
    ASSERT_TRUE(make_cuts(nec, cut_request(), cuts, error)) << error;
    EXPECT_NE(file_text(cuts, true, polarisation::x)
                  .find("\nFrequency unknown; dB below the largest field of both planes\n"),
              std::string::npos);
}

// A missing file and a folder get separate messages. Neither holds the path, so a caller that
// wants the file named has to put it in front.
TEST(Nec2cutsReader, UnreadableFile)
{
    nec_output nec;
    std::string error;
    EXPECT_FALSE(read_nec_file(data_path("nec2/no-such-file.out"), nec, error));
    EXPECT_EQ(error, "cannot read: No such file or directory");
    EXPECT_FALSE(read_nec_file(data_path("nec2"), nec, error));
    EXPECT_EQ(error, "is a folder, not a NEC-2 output file");
}

// Worked for the first and last H-plane angles: the printed 81.40 becomes 81.40 - 180 = -98.60,
// and 14.70 becomes -165.30. The E-plane phases stay as they are.
TEST(Nec2cutsCuts, LudwigThreeWithTheSignTurn)
{
    // Dipole along x: the E-plane is E(THETA) at phi = 0 as printed, the
    // H-plane -E(PHI) at phi = 90, its phase turned by 180 degrees.
    feed_cuts x = cut_fixture("tiny.out", polarisation::x);
    EXPECT_EQ(x.freq_mhz, 1296.0);
    EXPECT_EQ(x.e_plane.phi, 0.0);
    EXPECT_STREQ(x.e_plane.field, "E(THETA)");
    EXPECT_EQ(x.h_plane.phi, 90.0);
    EXPECT_STREQ(x.h_plane.field, "-E(PHI)");
    ASSERT_EQ(x.e_plane.points.size(), 7u);
    ASSERT_EQ(x.h_plane.points.size(), 7u);

    const double e_phase[7] = {-98.60, -96.89, -93.38, 86.13, 66.69, 27.72, 14.70};
    const double h_phase[7] = {-98.60, -96.70, -92.55, -92.09, -112.05, -152.81, -165.30};
    const double h_mag[7] = {1.2947, 1.2153, 0.98412, 0.65145, 0.36482, 0.33098, 0.37724};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(x.e_plane.points[i].theta, 30.0 * i);
        // Phases get a small tolerance because the turn is done in floating point. Angles and
        // magnitudes are compared exactly, as the cut must not alter them.
        EXPECT_NEAR(x.e_plane.points[i].phase, e_phase[i], 1e-9) << i;
        EXPECT_EQ(x.h_plane.points[i].theta, 30.0 * i);
        EXPECT_NEAR(x.h_plane.points[i].phase, h_phase[i], 1e-9) << i;
        EXPECT_EQ(x.h_plane.points[i].mag, h_mag[i]) << i;
    }
    // The reference for the decibels of both files, taken over the two planes together. Here both
    // reach it on the axis.
    EXPECT_EQ(x.max_mag, 1.2947);
}

// On the axis both cuts describe the same field, so their co-polar phases must agree. For x that
// takes the turned sign of E(PHI), for y the plain one; a wrong sign would put the planes 180
// degrees apart.
TEST(Nec2cutsCuts, BoresightPhasesAgreeForBothPolarisations)
{
    // The x model turned by 90 degrees about the axis is the y model.
    struct {
        const char* fixture;
        polarisation pol;
        const char* h_field;
    } cases[] = {{"tiny.out", polarisation::x, "-E(PHI)"},
                 {"tiny-turned.out", polarisation::y, "E(PHI)"}};
    for (const auto& c : cases) {
        feed_cuts cuts = cut_fixture(c.fixture, c.pol);
        EXPECT_STREQ(cuts.h_plane.field, c.h_field);
        // The tolerance of 0.01 is one step of the last digit in which the phases are printed.
        EXPECT_NEAR(cuts.e_plane.points[0].phase, cuts.h_plane.points[0].phase, 0.01) << c.fixture;
        // and in the files as written
        std::vector<std::string> e = data_lines(file_text(cuts, true, c.pol));
        std::vector<std::string> h = data_lines(file_text(cuts, false, c.pol));
        double e_angle, e_db, e_phase, h_angle, h_db, h_phase;
        std::istringstream(e[0]) >> e_angle >> e_db >> e_phase;
        std::istringstream(h[0]) >> h_angle >> h_db >> h_phase;
        EXPECT_NEAR(e_phase, h_phase, 0.01) << c.fixture;
    }
}

// For y the planes change places: the E-plane is cut at phi = 90 and the H-plane at phi = 0. Only
// the data lines are compared, since the headings name phi and the polarisation and so must
// differ.
TEST(Nec2cutsCuts, TurnedModelWithTheOtherPolarisationGivesTheSameFiles)
{
    feed_cuts x = cut_fixture("tiny.out", polarisation::x);
    feed_cuts y = cut_fixture("tiny-turned.out", polarisation::y);
    EXPECT_EQ(y.e_plane.phi, 90.0);
    EXPECT_EQ(y.h_plane.phi, 0.0);
    for (bool e_plane : {true, false}) {
        std::vector<std::string> from_x = data_lines(file_text(x, e_plane, polarisation::x));
        std::vector<std::string> from_y = data_lines(file_text(y, e_plane, polarisation::y));
        EXPECT_EQ(from_x.size(), 7u);
        EXPECT_EQ(from_x, from_y);
    }
}

// Both ends of the range stay as given: 180 is not turned into -180, nor the reverse. Whole turns
// are taken off beyond that: 900 - 2 * 360 = 180, and -12345.5 + 34 * 360 = -105.5.
TEST(Nec2cutsCuts, PhasesStayWithinHalfATurn)
{
    const double cases[][2] = {
        {-113.65 + 180.0, 66.35}, {66.35 + 180.0, -113.65},
        {180.0, 180.0},           {-180.0, -180.0},
        {181.0, -179.0},          {360.0, 0.0},
        {-190.0, 170.0},          {0.0, 0.0},
        {900.0, 180.0},           {-12345.5, -105.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(wrapped_phase(c[0]), c[1], 1e-9) << c[0];
    // At these sizes neighbouring doubles lie far apart, 64 at 3e17, and taking 360 from 1e300
    // changes nothing. A loop that removed one turn at a time would not end. The exact angle has
    // no meaning here, so only the range is checked.
    for (double huge : {1e300, -1e300, 3e17}) {
        EXPECT_GE(wrapped_phase(huge), -180.0) << huge;
        EXPECT_LE(wrapped_phase(huge), 180.0) << huge;
    }
}

TEST(Nec2cutsCuts, PicksTheFrequencyAndJoinsTables)
{
    nec_output freqs = read_fixture("tiny-freqs.out");
    cut_request request;
    feed_cuts cuts;
    std::string error;
    // With no frequency asked for, the cuts come from 1296 MHz, the first in the file.
    ASSERT_TRUE(make_cuts(freqs, request, cuts, error)) << error;
    EXPECT_EQ(cuts.freq_mhz, 1296.0);
    EXPECT_EQ(cuts.e_plane.points[0].phase, -98.60);

    request.freq_given = true;
    // The request need not match the table exactly: 0.02 MHz off is accepted, while the next test
    // has 1300 MHz refused for the same file. The cuts then carry the table's 1320, not the number
    // asked for.
    request.freq_mhz = 1320.02;  // printed with five digits
    ASSERT_TRUE(make_cuts(freqs, request, cuts, error)) << error;
    EXPECT_EQ(cuts.freq_mhz, 1320.0);
    // The same cuts object was filled for 1296 MHz above; 7 points and not 14 show that it is
    // refilled and not extended.
    EXPECT_EQ(cuts.e_plane.points.size(), 7u);
    EXPECT_EQ(cuts.e_plane.points[0].phase, -104.94);
    // Printed as 18.54 in the last row of the second table, then turned for the H-plane.
    EXPECT_NEAR(cuts.h_plane.points[6].phase, 18.54 - 180.0, 1e-9);

    // The phi = 0 cut split over two RP cards is one cut.
    feed_cuts split = cut_fixture("tiny-split.out", polarisation::x);
    feed_cuts whole = cut_fixture("tiny.out", polarisation::x);
    EXPECT_EQ(data_lines(file_text(split, true, polarisation::x)),
              data_lines(file_text(whole, true, polarisation::x)));
}

// The full message is compared, so a case with more than one fault also fixes which is reported
// first. The one-cut model asked for y has no phi = 90 cut for its E-plane either, yet the answer
// is about the polarisation, which is the more useful hint.
TEST(Nec2cutsCuts, RefusesWhatTalverosCannotUse)
{
    cut_request x;
    cut_request y;
    y.pol = polarisation::y;
    cut_request at_1300;
    at_1300.freq_given = true;
    at_1300.freq_mhz = 1300.0;

    const std::string tiny = fixture_text("tiny.out");
    nec_output negative, single;
    std::string error;
    // The replacement keeps the column width and hits the 30-degree row of the phi = 90 cut. The
    // reader accepts a negative angle; it is make_cuts that refuses it.
    ASSERT_TRUE(
        read_text(replaced(tiny, "   30.00     90.00", "  -30.00     90.00"), negative, error));
    nec_output zero;
    // Both cuts are complete, so that the zero field is the only fault left.
    zero.rows = {row(0, 0, 0, 0), row(90, 0, 0, 0), row(0, 90, 0, 0), row(90, 90, 0, 0)};
    // The phi = 90 cut has two angles, which is enough, so the message must come from the phi = 0
    // cut.
    single.rows = {row(0, 0, 1, 0), row(0, 90, 0, 1), row(90, 90, 0, 1)};
    nec_output many;  // a phi = 0 cut of 36002 angles
    // Steps of 0.005 degrees from 0 to 180 make 36001 angles, the most a cut may hold. The extra
    // one lies at 180.005, outside the range as well, and the expected message shows that the
    // count is checked before the range.
    for (int i = 0; i <= 36001; ++i)
        many.rows.push_back(row(i * 0.005, 0, 1, 0));
    many.rows.push_back(row(0, 90, 0, 1));
    many.rows.push_back(row(90, 90, 0, 1));

    struct {
        const char* what;
        nec_output nec;
        cut_request request;
        std::string message;
    } cases[] = {
        {"no table", read_fixture("tiny-norp.out"), x,
         "no RADIATION PATTERNS table; the model needs RP cards"},
        {"missing H-plane cut", read_fixture("tiny-onecut.out"), x,
         "no phi = 90 cut at 1296 MHz for the H-plane (--pol x); the model needs an RP card for "
         "phi = 90"},
        {"polarisation that does not fit", read_fixture("tiny-onecut.out"), y,
         "--pol y: the feed's co-polar field in y on the axis is far below its field in x; "
         "--pol x fits this feed"},
        {"decreasing angles", read_fixture("tiny-down.out"), x,
         "line 103: the angles of the phi = 0 cut do not increase (theta 150 after 180)"},
        {"too many angles", many, x,
         "the phi = 0 cut at 1296 MHz has 36002 angles; a cut may hold at most 36001"},
        {"absent frequency", read_fixture("tiny-freqs.out"), at_1300,
         "no RADIATION PATTERNS table at 1300 MHz; its tables are at 1296 MHz, 1320 MHz"},
        {"negative angle", negative, x,
         "line 121: theta -30 of the phi = 90 cut lies outside 0 to 180 degrees"},
        {"one angle", single, x,
         "the phi = 0 cut at 1296 MHz has only one angle; a cut needs at least 2"},
        {"no field", zero, x,
         "the co-polar field is zero in both cuts at 1296 MHz; is --pol right?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cut_error(c.nec, c.request), c.message) << c.what;
}

// The function gives a positive number of decibels below the maximum: half the field is 20
// log10(2) = 6.0206. Values stop at 99.99, which also covers a zero field, whose logarithm has no
// finite value; 1e-12 would otherwise give 240.
TEST(Nec2cutsFile, DecibelsBelowTheCommonMaximumWithAFloor)
{
    EXPECT_EQ(db_below(2.0, 2.0), 0.0);
    // A negative zero equals 0.0 in the comparison above but would be printed with a minus sign.
    EXPECT_FALSE(std::signbit(db_below(2.0, 2.0)));
    EXPECT_NEAR(db_below(1.0, 2.0), 6.0206, 1e-4);
    EXPECT_NEAR(db_below(1e-4, 1.0), 80.0, 1e-9);
    EXPECT_EQ(db_below(0.0, 1.0), 99.99);
    EXPECT_EQ(db_below(1e-12, 1.0), 99.99);

    // One reference for both files: here the H-plane holds the maximum.
    nec_output nec;
    // Against the H-plane's 1.0, the E-plane's 0.5 and 0.25 lie 6.0206 and 12.0412 dB down. Were
    // each plane measured against its own maximum, the E-plane would start at 0 and the level
    // between the two files would be lost.
    nec.rows = {row(0, 0, 0.5, 0), row(90, 0, 0.25, 0), row(0, 90, 0, 1.0), row(90, 90, 0, 0.0)};
    feed_cuts cuts;
    std::string error;
    ASSERT_TRUE(make_cuts(nec, cut_request(), cuts, error)) << error;
    EXPECT_EQ(data_lines(file_text(cuts, true, polarisation::x)),
              (std::vector<std::string>{"0.00\t6.0206\t10.00", "90.00\t12.0412\t10.00"}));
    EXPECT_EQ(data_lines(file_text(cuts, false, polarisation::x)),
              (std::vector<std::string>{"0.00\t0.0000\t-160.00", "90.00\t99.9900\t-160.00"}));
}

// The whole text is compared because the line order, the tabs and the number of digits are all
// part of the format. At 30 degrees 20 log10(1.2947 / 0.99294) = 2.3049, and the null at 90
// degrees, 2.6647e-12, lands on the floor of 99.99.
TEST(Nec2cutsFile, WritesTheCutsAsTalverosReadsThem)
{
    feed_cuts x = cut_fixture("tiny.out", polarisation::x);
    EXPECT_EQ(file_text(x, true, polarisation::x),
              "E-plane of the feed: phi = 0 cut, co-polar field E(THETA) (Ludwig 3)\n"
              "Feed polarised along x; cut by nec2cuts from tiny.out\n"
              "Frequency 1296 MHz; dB below the largest field of both planes\n"
              "NEC2 comment: Tiny test model\n"
              "NEC2 comment: second comment\n"
              "Phases in NEC2's sign convention: answer N at the NEC2 question\n"
              "angle(deg)   dB below max   phase(deg)\n"
              "0.00\t0.0000\t-98.60\n"
              "30.00\t2.3049\t-96.89\n"
              "60.00\t9.9210\t-93.38\n"
              "90.00\t99.9900\t86.13\n"
              "120.00\t18.1431\t66.69\n"
              "150.00\t13.4413\t27.72\n"
              "180.00\t10.7110\t14.70\n");
    EXPECT_EQ(data_lines(file_text(x, false, polarisation::x)),
              (std::vector<std::string>{"0.00\t0.0000\t-98.60", "30.00\t0.5497\t-96.70",
                                        "60.00\t2.3824\t-92.55", "90.00\t5.9658\t-92.09",
                                        "120.00\t11.0018\t-112.05", "150.00\t11.8473\t-152.81",
                                        "180.00\t10.7110\t-165.30"}));

    // nec2c may print a zero angle as -0.00; written so, it would read as a
    // description line.
    nec_output minus_zero;
    std::string error;
    // The gain 6.33 is part of the search text to pick out the row at angle 0 of the first cut.
    ASSERT_TRUE(read_text(replaced(fixture_text("tiny.out"), "    0.00      0.00      6.33",
                                   "   -0.00      0.00      6.33"),
                          minus_zero, error));
    feed_cuts cuts;
    ASSERT_TRUE(make_cuts(minus_zero, cut_request(), cuts, error)) << error;
    EXPECT_EQ(data_lines(file_text(cuts, true, polarisation::x))[0], "0.00\t0.0000\t-98.60");

    // The wrong polarisation, whose H-plane field is zero at every angle,
    // is refused; the default takes the right one.
    cut_request y;
    y.pol = polarisation::y;
    EXPECT_NE(cut_error(read_fixture("tiny.out"), y).find("--pol x fits this feed"),
              std::string::npos);
    // The cuts report the polarisation that was chosen, x, and not the request's automatic.
    EXPECT_EQ(cut_fixture("tiny.out", polarisation::automatic).pol, polarisation::x);
}

// Two of the comments begin with a digit and would count as data if written bare; the prefix in
// front of them prevents that. Long names and comments are cut so that no line passes 78
// characters.
TEST(Nec2cutsFile, DescriptionLinesNeverReadAsData)
{
    feed_cuts x = cut_fixture("tiny.out", polarisation::x);
    cut_source source{"/some/folder/" + std::string(90, 'n') + ".out",
                      {"1296 MHz feed", std::string(100, 'c'), "9"},
                      polarisation::x};
    std::string text = pattern_file_text(x, false, source);
    int data = 0;
    for (const std::string& line : lines_of(text)) {
        EXPECT_LE(line.size(), 78u) << line;
        if (is_data_line(line))
            ++data;
    }
    // Seven angles and nothing more: no description line has been counted as data.
    EXPECT_EQ(data, 7);
    EXPECT_NE(text.find("NEC2 comment: 1296 MHz feed\n"), std::string::npos);
    // The prefix takes 14 characters, which leaves 64 of the 100 within the 78.
    EXPECT_NE(text.find("\nNEC2 comment: " + std::string(64, 'c') + "\n"), std::string::npos);
    EXPECT_NE(text.find("cut by nec2cuts from nnnn"), std::string::npos);
    EXPECT_EQ(text.find("/some/folder"), std::string::npos);
}

// E.txt can be written and comes first in the list, while the second path fails. A writer that
// finished one file before trying the next would already have replaced the old E.txt, which the
// loop would then find changed.
TEST(Nec2cutsFile, WritesBothFilesOrNeither)
{
    std::string dir = make_scratch_dir();
    write_file(dir + "/E.txt", "old E\n");
    mkdir((dir + "/folder").c_str(), 0755);
    struct {
        const char* what;
        std::string h_path;
        std::string message;
    } cases[] = {
        {"missing folder", dir + "/none/H.txt",
         dir + "/none/H.txt: cannot write: No such file or directory"},
        {"folder", dir + "/folder", dir + "/folder: is a folder"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(write_files({{dir + "/E.txt", "new E\n"}, {c.h_path, "new H\n"}}, error))
            << c.what;
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(read_file(dir + "/E.txt"), "old E\n") << c.what;
        std::vector<std::string> left = names_in(dir);
        EXPECT_EQ(left.size(), 2u) << c.what;  // E.txt and folder: no temporaries
    }

    std::string error;
    EXPECT_TRUE(write_files({{dir + "/E.txt", "new E\n"}, {dir + "/H.txt", "new H\n"}}, error));
    EXPECT_EQ(read_file(dir + "/E.txt"), "new E\n");
    EXPECT_EQ(read_file(dir + "/H.txt"), "new H\n");
    EXPECT_EQ(names_in(dir).size(), 3u);
    struct stat st;
    ASSERT_EQ(stat((dir + "/H.txt").c_str(), &st), 0);
    // The mask can only be read by setting it, so it is set to 0 and put back at once.
    mode_t mask = umask(0);
    umask(mask);
    // A new file gets the usual permissions, for example 0644 with a mask of 022. A file made with
    // the private mode 0600 and then renamed into place would fail here.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

// Options may stand before, between or after the file names, take their value after a space or an
// equals sign, and end at "--". Help wins even when a bad value follows it. For failing and help
// cases the pol and freq columns are fillers that the loop does not check.
TEST(Nec2cutsOptions, CommandLine)
{
    struct {
        std::vector<std::string> args;
        parse_result result;
        polarisation pol;
        double freq;  // 0: not given
        std::string message;
    } cases[] = {
        {{"m.out", "E.txt", "H.txt"}, parse_result::run, polarisation::automatic, 0, ""},
        {{"--pol", "auto", "m.out", "E.txt", "H.txt"},
         parse_result::run,
         polarisation::automatic,
         0,
         ""},
        {{"--pol", "y", "m.out", "E.txt", "H.txt"}, parse_result::run, polarisation::y, 0, ""},
        {{"m.out", "--pol=x", "E.txt", "--freq=1296.5", "H.txt"},
         parse_result::run,
         polarisation::x,
         1296.5,
         ""},
        {{"--freq", "1320", "--", "m.out", "E.txt", "H.txt"},
         parse_result::run,
         polarisation::automatic,
         1320,
         ""},
        {{"-h"}, parse_result::help, polarisation::x, 0, ""},
        {{"m.out", "--help", "--pol", "q"}, parse_result::help, polarisation::x, 0, ""},
        {{},
         parse_result::fail,
         polarisation::x,
         0,
         "three file names needed: NEC_OUTPUT EFILE HFILE"},
        {{"m.out", "E.txt"}, parse_result::fail, polarisation::x, 0, "three file names needed"},
        {{"a", "b", "c", "d"}, parse_result::fail, polarisation::x, 0, "too many file names"},
        {{"--pol", "z", "a", "b", "c"},
         parse_result::fail,
         polarisation::x,
         0,
         "--pol takes x, y or auto, not 'z'"},
        {{"--pol", "rhcp", "a", "b", "c"},
         parse_result::fail,
         polarisation::x,
         0,
         "--pol takes x, y or auto, not 'rhcp'"},
        {{"a", "b", "c", "--pol"},
         parse_result::fail,
         polarisation::x,
         0,
         "--pol needs a value, x, y or auto"},
        {{"--freq", "1e3x", "a", "b", "c"},
         parse_result::fail,
         polarisation::x,
         0,
         "--freq takes a frequency in MHz above 0, not '1e3x'"},
        {{"--freq=-5", "a", "b", "c"}, parse_result::fail, polarisation::x, 0, "--freq takes"},
        {{"a", "b", "c", "--freq"}, parse_result::fail, polarisation::x, 0, "--freq needs"},
        {{"-x", "a", "b", "c"}, parse_result::fail, polarisation::x, 0, "unknown option -x"},
        {{"a", "", "c"}, parse_result::fail, polarisation::x, 0, "an empty file name"},
    };
    for (const auto& c : cases) {
        options opts;
        std::string error;
        std::string what = ::testing::PrintToString(c.args);
        EXPECT_EQ(parse_options(c.args, opts, error), c.result) << what;
        if (c.result == parse_result::fail) {
            // Only the start of the message is compared, so a case may give just its first words.
            EXPECT_EQ(error.compare(0, c.message.size(), c.message), 0) << what << ": " << error;
        } else if (c.result == parse_result::run) {
            EXPECT_EQ(opts.nec_path, "m.out") << what;
            EXPECT_EQ(opts.e_path, "E.txt") << what;
            EXPECT_EQ(opts.h_path, "H.txt") << what;
            EXPECT_EQ(opts.request.pol, c.pol) << what;
            // 0 can stand for "not given" in the table because --freq takes only values above 0.
            EXPECT_EQ(opts.request.freq_given, c.freq != 0) << what;
            if (c.freq != 0) {
                EXPECT_EQ(opts.request.freq_mhz, c.freq) << what;
            }
        }
    }
}

TEST(Nec2cutsReader, ReadsNumbersAsStrtodDoes)
{
    // Signed, hexadecimal and underflowing numbers are numbers; one past
    // the largest double and a number run into a word are not.
    const std::string tiny = fixture_text("tiny.out");
    const std::string row = "9.9294E-01    -96.89  0.0000E+00      0.00";
    struct {
        const char* what;
        // The hexadecimal forms have exact values: 0x1p-1 is 0.5, and 0x1.8p1 is 1.5 * 2 = 3.
        // 1E-400 is too small for a double, yet its row must still be accepted.
        const char* written;
        bool read;
        double eth_mag;
        double eph_phase;
    } cases[] = {
        {"plus signs", "+9.9294E-01    -96.89  +0.0000E+00      +0.00", true, 9.9294E-01, 0.0},
        {"hexadecimal", "0x1p-1    -96.89  0.0000E+00      0x1.8p1", true, 0.5, 3.0},
        {"underflow", "9.9294E-01    -96.89  1E-400      0.00", true, 9.9294E-01, 0.0},
        {"overflow", "9.9294E-01    -96.89  0.0000E+00      1E999", false, 0, 0},
        {"run into a word", "9.9294E-01    -96.89  0.0000E+00      0.00x", false, 0, 0},
    };
    for (const auto& c : cases) {
        nec_output nec;
        std::string error;
        ASSERT_EQ(read_text(replaced(tiny, row, c.written), nec, error), c.read) << c.what;
        if (!c.read) {
            EXPECT_NE(error.find("line 103: not a row"), std::string::npos) << c.what << ": " << error;
            // After a refused read the rows are not looked at; only the message counts.
            continue;
        }
        ASSERT_EQ(nec.rows.size(), 14u) << c.what;
        EXPECT_EQ(nec.rows[1].eth_mag, c.eth_mag) << c.what;
        EXPECT_EQ(nec.rows[1].eph_phase, c.eph_phase) << c.what;
        EXPECT_EQ(nec.rows[1].eth_phase, -96.89) << c.what;
    }
}
