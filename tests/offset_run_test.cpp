// feedeff --offset and --beam as a user runs them: the fixture horn and a
// NEC-2 feed through nec2c, their outputs, files and refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "feedeff_support.h"

namespace {

// Runs feedeff on offset and prime-focus dishes and checks its exit status, output, messages and
// written files. Each test works in a scratch directory of its own, filled by horn_dir, by nec2c
// and nec2cuts, or with a grid computed on the spot. Many runs start from the argument list in
// example, to which with() appends options. The CSV rows are split by fields_of and read by
// position, in the column order of offset_heading. Expected values come from the parabola's
// geometry, from a second run that must agree, or from fixed text.
const double pi_ = 3.14159265358979323846;

// Copies the horn's two pattern files instead of pointing at the fixtures, so runs can write plots
// and cuts beside them, and a test can compare E.txt with its source afterwards.
std::string horn_dir()
{
    std::string dir = make_scratch_dir();
    write_file(dir + "/E.txt", read_file(data_path("feedeff/horn-E.txt")));
    write_file(dir + "/H.txt", read_file(data_path("feedeff/horn-H.txt")));
    return dir;
}

std::vector<std::string> fields_of(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');)
        fields.push_back(f);
    // getline yields no field after a final comma, so the empty last one is added here: "a,,b,"
    // gives four fields, the second and fourth empty. Without this a row ending in an empty column
    // would be one short of its heading.
    if (!line.empty() && line.back() == ',')
        fields.push_back("");
    return fields;
}

// Takes the first list by value, so appending to it leaves shared lists such as example unchanged.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The tests index rows by this order, counted from 0: 5 to 8 are the four factors of the
// efficiency, 9 their product, 10 the gain, 12 the cross-polar level, 13 the squint and 14 the
// frequency. A column added in the middle shifts these numbers throughout the file.
const std::string offset_heading =
    "theta_lower,theta_upper,half_angle,feed_tilt,f_over_d,spillover,taper,polarization,phase,"
    "aperture,gain_dbi,phase_center,cross_pol_db,beam_squint,frequency_mhz,phase_center_mm";

// The published dish, f 0.8, D 1.2, H 0.6, scaled to wavelengths.
const std::vector<std::string> example = {"--nec2-phase", "E.txt",   "H.txt",   "--offset",
                                          "--dish",       "12",      "--focal", "8",
                                          "--clearance",  "6"};

}  // namespace

TEST(OffsetRun, GeometryBlockAndRowOfThePublishedDish)
{
    const std::string dir = horn_dir();
    run_result table = run_feedeff(example, dir);
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.err, "");
    const std::vector<std::string> lines = lines_of(table.out);
    // Makes sure the fixed indices used below, up to 16, exist before they are read.
    ASSERT_GT(lines.size(), 19u);
    EXPECT_EQ(lines[0], "Offset dish (angles from the focus, off the parent axis toward the vertex):");
    // A point at distance x from the parent axis is seen at 2 atan(x / 2f). With f = 8 the edges x
    // = 6 and 18 give 41.11 and 96.73 degrees; half their difference is 27.81 and their mean
    // 68.92. The centre x = 12 gives 73.74, and the rim tilt is atan(12 / 16) = 36.87. The edges
    // lie f + x^2 / 4f from the focus, 9.125 and 18.125, and the major axis is 12 / cos(36.87) =
    // 15.
    const std::string expected[] = {
        "  Focal length of the parent                  8.0000 wl",
        "  Diameter (rim's minor axis)                12.0000 wl",
        "  Clearance of the near edge                  6.0000 wl",
        "  Near rim edge, theta_L                       41.11 deg",
        "  Far rim edge, theta_U                        96.73 deg",
        "  Rim cone half-angle, theta*                  27.81 deg",
        "  Rim cone axis, theta_B                       68.92 deg",
        "  Aperture centre, theta_c                     73.74 deg",
        "  Rim plane tilt, alpha                        36.87 deg",
        "  Parent f/D                                  0.2222",
        "  Equivalent f/D of the cone                  1.0098",
        "  Focus to the near rim edge                  9.1250 wl",
        "  Focus to the far rim edge                  18.1250 wl",
        "  Rim's major axis                           15.0000 wl",
        "  Feed tilt used                               68.92 deg",
    };
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(lines[1 + i], expected[i]);
    EXPECT_EQ(lines[16], "");

    run_result csv = run_feedeff(with(example, {"--format", "csv"}), dir);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> rows = lines_of(csv.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], offset_heading);
    const std::vector<std::string> row = fields_of(rows[1]);
    ASSERT_EQ(row.size(), 16u);
    EXPECT_EQ(row[0], "41.1121");
    EXPECT_EQ(row[2], "27.8104");
    EXPECT_EQ(row[13], "");  // linear: no squint
    // No --freq is given and the pattern files name no frequency, so the column stays empty.
    EXPECT_EQ(row[14], "");
    // The product of the split is the aperture efficiency.
    double product = 1;
    for (int k = 5; k <= 8; ++k)
        product *= std::stod(row[k]);
    EXPECT_NEAR(product, std::stod(row[9]), 2e-6);
    // Gain 10 log10(e_ap (pi D)^2).
    EXPECT_NEAR(std::stod(row[10]), 10 * std::log10(std::stod(row[9]) * std::pow(pi_ * 12, 2)),
                0.006);

    run_result json = run_feedeff(with(example, {"--format", "json"}), dir);
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_NEAR(doc["geometry"]["theta_lower"].get<double>(), 2 * std::atan(6.0 / 16) * 180 / pi_,
                1e-4);
    EXPECT_NEAR(doc["geometry"]["major_axis_wl"].get<double>(), 15, 1e-9);
    EXPECT_NEAR(doc["geometry"]["focal_length_wl"].get<double>(), 8, 1e-9);
    // These are the first thirteen columns in heading order, so k serves both the JSON key and the
    // CSV field.
    const char* keys[] = {"theta_lower", "theta_upper", "half_angle", "feed_tilt", "f_over_d",
                          "spillover", "taper", "polarization", "phase", "aperture", "gain_dbi",
                          "phase_center", "cross_pol_db"};
    // Comparing as doubles, without a tolerance of its own, requires the JSON to carry the same
    // rounded number as the CSV text.
    for (std::size_t k = 0; k < std::size(keys); ++k)
        EXPECT_DOUBLE_EQ(doc["rows"][0][keys[k]].get<double>(), std::stod(row[k])) << keys[k];
    // A value that does not apply is null in JSON where the CSV has an empty field; the beam
    // object is absent because the run did not ask for it.
    EXPECT_TRUE(doc["rows"][0]["beam_squint"].is_null());
    EXPECT_FALSE(doc.contains("beam"));
}

// The dish of a ruler's measurement is the dish of its focal length,
// diameter and clearance: the same rows both ways.
TEST(OffsetRun, MeasuredDishIsTheDishItDescribes)
{
    const std::string dir = horn_dir();
    const double f = 8, d = 12, h = 6;
    // The centre is at xc = 12, so ca, the cosine of the rim's tilt, is 1 / sqrt(1 + 0.75^2) =
    // 0.8. The rim length is then 12 / 0.8 = 15 and the depth 144 * 0.8 / 128 = 0.9. Going back,
    // 12^3 / (16 * 0.9 * 15) = 8 is the focal length again.
    const double xc = h + d / 2, ca = 1 / std::sqrt(1 + std::pow(xc / (2 * f), 2));
    const double length = d / ca, depth = d * d * ca / (16 * f);
    std::ostringstream m;
    // The default six digits could round the length or depth enough to change the printed row, and
    // the outputs are compared as whole texts.
    m.precision(17);
    m << d << "," << length << "," << depth;
    run_result measured = run_feedeff(
        {"--nec2-phase", "E.txt", "H.txt", "--offset", "--measured", m.str(), "--format", "csv"}, dir);
    run_result given = run_feedeff(with(example, {"--format", "csv"}), dir);
    ASSERT_EQ(measured.status, 0) << measured.err;
    EXPECT_EQ(measured.out, given.out);

    // A satellite dish measured in millimetres at 10 GHz: f = W^3 / (16 DEPTH L).
    run_result mm = run_feedeff({"--nec2-phase", "E.txt", "H.txt", "--freq", "10000", "--offset",
                                 "--measured", "800mm,880mm,65mm"},
                                dir);
    ASSERT_EQ(mm.status, 0) << mm.err;
    const std::vector<std::string> lines = lines_of(mm.out);
    // This is 559.4406 mm. Cutting the text to five characters gives 559.4, which is also the
    // rounded value because the next digit is 4.
    const double focal_mm = 800.0 * 800 * 800 / (16 * 65 * 880);
    EXPECT_EQ(lines[1].substr(lines[1].find('(')), "(" + std::to_string(focal_mm).substr(0, 5) + " mm)");
    // At 10 GHz the wavelength is 29.979 mm, so 880 mm is 29.3536 wavelengths.
    EXPECT_EQ(lines[14], "  Rim's major axis                           29.3536 wl  (880.0 mm)");
}

TEST(OffsetRun, BeamOfTheOffsetAndPrimeFocusDish)
{
    const std::string dir = horn_dir();
    // There is no --beam here: --beam-csv and --plot are enough for the beam block to appear in
    // the table.
    run_result offset = run_feedeff(
        with(example, {"--circular", "rhcp", "--beam-csv", "cuts.csv", "--plot", "dish.eps"}), dir);
    ASSERT_EQ(offset.status, 0) << offset.err;
    EXPECT_NE(offset.out.find("\nSecondary pattern (the dish's beam):\n"), std::string::npos);
    EXPECT_NE(offset.out.find("  Half-power beamwidth, E-plane "), std::string::npos);
    const std::vector<std::string> cuts = lines_of(read_file(dir + "/cuts.csv"));
    ASSERT_GT(cuts.size(), 100u);
    EXPECT_EQ(cuts[0], "angle_deg,co_0_db,cross_0_db,co_45_db,cross_45_db,co_90_db,cross_90_db");
    // With D = 12 wavelengths, 12 lambda / D is 1 radian or 57.3 degrees, so the cuts end at the
    // 30-degree limit on both sides.
    EXPECT_EQ(fields_of(cuts[1])[0], "-30.0000");  // 12 lambda / D is beyond 30 degrees
    EXPECT_EQ(fields_of(cuts.back())[0], "30.0000");
    // The beam gets a plot of its own, named after the --plot file with -beam before the
    // extension; both must render.
    for (const char* name : {"dish.eps", "dish-beam.eps"}) {
        run_result gs = render(name, dir);
        EXPECT_EQ(gs.status, 0) << name << gs.err;
    }
    run_result csv = run_feedeff(with(example, {"--circular", "rhcp", "--format", "csv"}), dir);
    const std::vector<std::string> row = fields_of(lines_of(csv.out)[1]);
    // sin(squint) = sin(theta_B) / (4 pi f), f in wavelengths.
    const double squint = std::asin(std::sin(68.9225 * pi_ / 180) / (4 * pi_ * 8)) * 180 / pi_;
    // The formula gives about 0.53 degrees, and 5 percent of it is allowed. The absolute value
    // leaves the direction of the squint unchecked.
    EXPECT_NEAR(std::fabs(std::stod(row[13])), squint, 0.05 * squint);

    // Prime focus: the beam block after the rows, in the table and, after a
    // blank line, in the CSV, with the JSON's keys and numbers.
    run_result plain = run_feedeff({"--nec2-phase", "E.txt", "H.txt", "--dish", "20", "--fd", "0.4"}, dir);
    run_result beam = run_feedeff(
        {"--nec2-phase", "E.txt", "H.txt", "--dish", "20", "--fd", "0.4", "--beam"}, dir);
    ASSERT_EQ(beam.status, 0) << beam.err;
    // The run without --beam must be an exact prefix of the run with it, so the beam block can
    // only add text after the rows and not alter them. The 37 characters compared next are the
    // line break and the block's title.
    EXPECT_EQ(beam.out.substr(0, plain.out.size()), plain.out);
    EXPECT_EQ(beam.out.substr(plain.out.size(), 37), "\nSecondary pattern (the dish's beam):");
    run_result plain_csv = run_feedeff(
        {"--nec2-phase", "E.txt", "H.txt", "--dish", "20", "--format", "csv"}, dir);
    run_result beam_csv = run_feedeff(
        {"--nec2-phase", "E.txt", "H.txt", "--dish", "20", "--format", "csv", "--beam"}, dir);
    // The extra line break is the blank line between the rows and the beam block. It is an ASSERT
    // because the substr below starts just past it.
    ASSERT_EQ(beam_csv.out.substr(0, plain_csv.out.size() + 1), plain_csv.out + "\n");
    const std::vector<std::string> block = lines_of(beam_csv.out.substr(plain_csv.out.size() + 1));
    ASSERT_EQ(block.size(), 2u) << beam_csv.out;
    run_result json = run_feedeff(
        {"--nec2-phase", "E.txt", "H.txt", "--dish", "20", "--format", "json", "--beam"}, dir);
    nlohmann::json doc = nlohmann::json::parse(json.out);
    ASSERT_TRUE(doc.contains("beam"));
    const std::vector<std::string> keys = fields_of(block[0]), values = fields_of(block[1]);
    // Equal counts, together with the lookup of each CSV key in the loop, show that the JSON
    // object has no key the CSV lacks.
    ASSERT_EQ(keys.size(), doc["beam"].size());
    ASSERT_EQ(values.size(), keys.size());
    EXPECT_EQ(keys[0], "f_over_d");
    for (std::size_t k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(keys[k]);
        ASSERT_TRUE(doc["beam"].contains(keys[k]));
        // An empty field has no number for stod to read, which would throw; it must match a JSON
        // null.
        if (values[k].empty())
            EXPECT_TRUE(doc["beam"][keys[k]].is_null());
        else
            EXPECT_DOUBLE_EQ(doc["beam"][keys[k]].get<double>(), std::stod(values[k]));
    }
    EXPECT_GT(doc["beam"]["hpbw_e_wl"].get<double>(), 1.0);
    EXPECT_LT(doc["beam"]["side_lobe_h_db"].get<double>(), -15.0);
}

// A NEC-2 feed through nec2c: the NEC-2 output and nec2cuts' files of it
// give the same offset row and beam, efficiencies within 0..1 whose
// product is the aperture efficiency.
TEST(OffsetRun, NecFeedsThroughNec2c)
{
    const std::string nec2c = program_on_path("nec2c");
    // A machine without nec2c fails this test instead of skipping it.
    ASSERT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
    for (const char* model : {"dipole-disc", "dipole-reflector"}) {
        SCOPED_TRACE(model);
        const std::string dir = make_scratch_dir();
        const std::string deck = std::string(EXAMPLES_DIR) + "/nec2/" + model + ".nec";
        // The order matters: nec2c writes model.out, nec2cuts makes E.txt and H.txt from it, and
        // the feedeff runs below read all three.
        ASSERT_EQ(run_program(nec2c, {"-i", deck, "-o", "model.out"}, "", dir).status, 0);
        ASSERT_EQ(run_program(NEC2CUTS_BIN, {"model.out", "E.txt", "H.txt"}, "", dir).status, 0);
        const std::vector<std::string> dish = {"--offset", "--measured", "26.7,29.4,2.17", "--beam"};
        // The NEC-2 output brings its own frequency, as the 1296.000 checked below shows; the cut
        // files need --freq 1296 for the two outputs to be the same.
        run_result from_nec = run_feedeff(with({"--nec2", "model.out"}, dish), dir);
        run_result from_cuts =
            run_feedeff(with({"--nec2-phase", "E.txt", "H.txt", "--freq", "1296"}, dish), dir);
        ASSERT_EQ(from_nec.status, 0) << from_nec.err;
        EXPECT_EQ(from_nec.out, from_cuts.out);
        EXPECT_EQ(from_nec.err, "");
        EXPECT_EQ(from_nec.out.find("nan"), std::string::npos);
        run_result csv = run_feedeff(with({"--nec2", "model.out", "--format", "csv"}, dish), dir);
        const std::vector<std::string> row = fields_of(lines_of(csv.out).at(1));
        double product = 1;
        for (int k = 5; k <= 8; ++k) {
            const double e = std::stod(row[k]);
            EXPECT_GT(e, 0);
            EXPECT_LE(e, 1);
            product *= e;
        }
        EXPECT_NEAR(product, std::stod(row[9]), 2e-6);
        EXPECT_EQ(row[14], "1296.000");
    }
}

// A field file's grid goes into the dish as it is: a BOR1 feed written as
// a plain grid (theta every degree, phi every 5) gives the row its two
// cuts give, within what the phi step and the grid's own interpolation
// leave.
TEST(OffsetRun, FieldGridIsTheFeedItHolds)
{
    const std::string dir = make_scratch_dir();
    // The floor of 1e-6 ends the patterns at 120 dB down. At theta = 180 the cosine is only about
    // 6e-17, and its 12th power would put some 3900 dB into the cut file.
    auto a = [](double t) { return std::fmax(std::pow(std::cos(t / 2), 12), 1e-6); };
    auto b = [](double t) { return std::fmax(std::pow(std::cos(t / 2), 16), 1e-6); };
    std::ostringstream e, h, grid;
    e << "E-plane cos^12(theta/2)\nangle dB phase\n";
    h << "H-plane cos^16(theta/2)\nangle dB phase\n";
    e.precision(10);
    h.precision(10);
    grid.precision(12);
    for (int t = 0; t <= 180; ++t) {
        const double th = t * pi_ / 180;
        // The cut files hold dB below the peak as positive numbers: at 90 degrees a is 2^-6,
        // written as 36.12, and b is 2^-8, written as 48.16.
        e << t << ' ' << -20 * std::log10(a(th)) << " 0\n";
        h << t << ' ' << -20 * std::log10(b(th)) << " 0\n";
    }
    for (int p = 0; p < 360; p += 5)
        for (int t = 0; t <= 180; ++t) {
            const double th = t * pi_ / 180, ph = p * pi_ / 180;
            // The BOR1 law builds the sphere from the two cuts: phi = 0 holds only a and phi = 90
            // only b, apart from rounding. These are the same functions as in E.txt and H.txt, so
            // both runs describe one feed.
            const double et = a(th) * std::cos(ph), ep = -b(th) * std::sin(ph);
            // The grid takes a magnitude and a phase, so a negative part is written as its
            // absolute value at 180 degrees. At theta = 90, phi = 60, E_theta is 0.0078 at 0 and
            // E_phi 0.0034 at 180.
            grid << t << ' ' << p << ' ' << std::fabs(et) << ' ' << (et < 0 ? 180 : 0) << ' '
                 << std::fabs(ep) << ' ' << (ep < 0 ? 180 : 0) << '\n';
        }
    write_file(dir + "/E.txt", e.str());
    write_file(dir + "/H.txt", h.str());
    write_file(dir + "/feed.grid", grid.str());
    const std::vector<std::string> dish = {"--offset", "--dish", "20", "--focal", "12",
                                           "--clearance", "2", "--format", "csv"};
    run_result cuts = run_feedeff(with({"E.txt", "H.txt"}, dish), dir);
    run_result field = run_feedeff(with({"feed.grid"}, dish), dir);
    ASSERT_EQ(cuts.status, 0) << cuts.err;
    ASSERT_EQ(field.status, 0) << field.err;
    const std::vector<std::string> x = fields_of(lines_of(cuts.out).at(1));
    const std::vector<std::string> y = fields_of(lines_of(field.out).at(1));
    // Columns 5 to 9 are the four factors and the aperture efficiency, as fractions, so 2e-4 is
    // 0.02 percentage points.
    for (int k = 5; k <= 9; ++k)
        EXPECT_NEAR(std::stod(x[k]), std::stod(y[k]), 2e-4) << k;
    EXPECT_NEAR(std::stod(x[12]), std::stod(y[12]), 0.1);  // cross-polar dB
}

TEST(OffsetRun, RefusalsLeaveNoFile)
{
    const std::string dir = horn_dir();
    const std::vector<std::string> feed = {"--nec2-phase", "E.txt", "H.txt"};
    const std::vector<std::string> files = {"--plot", "p.eps", "--beam-csv", "c.csv"};
    // Each case pairs arguments with the message expected, without the program's prefix. Some
    // stand just past a limit, as the tilts 181 and -1 do for 0 to 180. The clearance -7 with D =
    // 12 puts the centre at -7 + 6 = -1, and its mirror image at +1 has the clearance 1 - 6 = -5.
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--offset"}, "--offset needs --dish, --focal and --clearance, or --measured"},
        {{"--offset", "--dish", "12", "--focal", "8"},
         "--offset needs --dish, --focal and --clearance, or --measured"},
        {{"--offset", "--measured", "1,2,0.1", "--dish", "1"},
         "--measured gives the dish; no --dish, --focal or --clearance with it"},
        {{"--clearance", "8"}, "--clearance goes with --offset"},
        {{"--feed-tilt", "10"}, "--feed-tilt goes with --offset"},
        {{"--offset", "--measured", "1,2"}, "--measured takes WIDTH,LENGTH,DEPTH, three lengths, not '1,2'"},
        {{"--offset", "--measured", "1,2,3,4"},
         "--measured takes WIDTH,LENGTH,DEPTH, three lengths, not '1,2,3,4'"},
        {{"--offset", "--measured", "1,2,3x"},
         "--measured takes three lengths: a number of wavelengths or a length with a unit, not "
         "'3x' (no unit 'x'; the units are wl, m, cm, mm, in and ft)"},
        {{"--offset", "--measured", "800mm,880mm,65mm"},
         "--measured 800mm is a length that needs the frequency, and the input names none; give "
         "it with --freq MHZ"},
        {{"--offset", "--measured", "2,1,0.1"},
         "the rim width 2 is larger than its length 1; the width is the rim's smaller axis"},
        {{"--offset", "--measured", "1,2,0"}, "the dish depth 0 is not positive"},
        {{"--offset", "--measured", "-1,2,0.1"}, "the rim width -1 is not positive"},
        {{"--offset", "--dish", "12", "--focal", "-8", "--clearance", "6"},
         "--focal takes a focal length above 0: a number of wavelengths or a length with a unit, "
         "not '-8'"},
        {{"--offset", "--dish", "12", "--focal", "1e-300", "--clearance", "6"},
         "the feed sends no power into the dish"},
        {{"--offset", "--dish", "12", "--focal", "8", "--clearance", "-7"},
         "the clearance -7 puts the dish's centre across the axis; its mirror image has the "
         "clearance -5"},
        {with(example, {"--feed-tilt", "181"}), "--feed-tilt takes degrees from 0 to 180, not '181'"},
        {with(example, {"--feed-tilt", "-1"}), "--feed-tilt takes degrees from 0 to 180, not '-1'"},
        {with(example, {"--circular", "right"}), "--circular takes rhcp or lhcp, not 'right'"},
        {{"--offset", "--measured", "1,2,0.1", "--fd", "0.5"},
         "--fd is for prime-focus dishes; an offset dish has its own"},
        {with(example, {"--feed-dia", "1"}),
         "--feed-dia is for prime-focus dishes; an offset dish's feed does not block its aperture"},
        {{"--beam"}, "--beam needs --dish"},
        {with(example, {"--beam-csv", "E.txt"}), "--beam-csv E.txt would overwrite the input EFILE E.txt"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Cases built on example already start with the feed; the others get it put in front. The
        // test for empty comes first because args[0] must not be read from an empty list.
        if (args.empty() || args[0] != "--nec2-phase")
            args = with(feed, args);
        // The case with a --beam-csv of its own tests that very file name, so the common output
        // files are not added to it. The other cases ask for both files, which gives the checks
        // below something to find if a refusal came too late.
        const bool own_csv = std::find(args.begin(), args.end(), "--beam-csv") != args.end();
        if (!own_csv)
            args = with(args, files);
        run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.out, "");
        const std::string help = " (feedeff --help tells the options)";
        // Either form passes, since the pointer to --help follows only some of the messages.
        EXPECT_TRUE(r.err == "feedeff: " + c.message + "\n" ||
                    r.err == "feedeff: " + c.message + help + "\n")
            << r.err;
        EXPECT_FALSE(file_exists(dir + "/p.eps"));
        EXPECT_FALSE(file_exists(dir + "/c.csv"));
    }
    // The last case named E.txt as its output, so the input must still equal the fixture after the
    // loop.
    EXPECT_EQ(read_file(dir + "/E.txt"), read_file(data_path("feedeff/horn-E.txt")));
}

// A dish so deep that its rim is within two of the field's 5-degree steps
// of the parent's opening: the centred offset dish runs, and gives the
// gain of the same dish as prime focus.
TEST(OffsetRun, DeepDishOfACoarseFieldRuns)
{
    const std::string dir = make_scratch_dir();
    const std::string field = data_path("openems/waveguide-5deg.h5");
    // The clearance -5 is minus half the diameter, which puts the dish's centre on the parent
    // axis. That makes it the prime-focus dish of the same diameter and focal length.
    const run_result offset = run_feedeff(
        {"--format", "csv", "--offset", "--dish", "10", "--focal", "0.2", "--clearance", "-5", field},
        dir);
    ASSERT_EQ(offset.status, 0) << offset.err;
    const std::vector<std::string> lines = lines_of(offset.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], offset_heading);
    const std::vector<std::string> row = fields_of(lines[1]);
    ASSERT_EQ(row.size(), 16u);
    // The rim is at 2 atan(5 / 0.4) = 170.8522 degrees, 9.15 short of 180 and so less than two
    // 5-degree steps away.
    EXPECT_EQ(row[2], "170.8522");
    const run_result prime =
        run_feedeff({"--format", "csv", "--dish", "10", "--focal", "0.2", field}, dir);
    ASSERT_EQ(prime.status, 0) << prime.err;
    const std::vector<std::string> prime_lines = lines_of(prime.out);
    ASSERT_EQ(prime_lines.size(), 2u);
    const std::vector<std::string> heading = fields_of(prime_lines[0]), p = fields_of(prime_lines[1]);
    // The prime-focus CSV has its own columns, so the gain is looked up by name. If the name were
    // missing, the index would equal the heading's length, and the check below stops the test
    // before p is read with it.
    const auto gain = std::find(heading.begin(), heading.end(), "gain_dbi") - heading.begin();
    ASSERT_LT(static_cast<std::size_t>(gain), p.size());
    // The gains are compared as printed text, so they must agree to the last digit shown.
    EXPECT_EQ(row[10], p[static_cast<std::size_t>(gain)]);
}

// A field part so large that its power overflows is refused, naming it.
TEST(OffsetRun, FieldTooLargeToSquareIsRefused)
{
    const std::string dir = make_scratch_dir();
    std::ostringstream grid;
    grid.precision(17);
    for (int t = 0; t <= 180; t += 5)
        for (int p = 0; p < 360; p += 45) {
            const double f = std::pow(std::cos(t * pi_ / 360), 2);
            // A single point, theta 90 and phi 0, gets 1.7e308. That is still a finite double,
            // below the largest of about 1.8e308, but its square is not, while the square of the
            // stated limit 1e150 is 1e300.
            const double et = t == 90 && p == 0 ? 1.7e308 : f * std::cos(p * pi_ / 180);
            const double ep = -f * std::sin(p * pi_ / 180);
            grid << t << ' ' << p << ' ' << std::fabs(et) << ' ' << (et < 0 ? 180 : 0) << ' '
                 << std::fabs(ep) << ' ' << (ep < 0 ? 180 : 0) << '\n';
        }
    write_file(dir + "/feed.grid", grid.str());
    // The feed alone and the feed with an offset dish must give the same refusal, with the file
    // and the point named and nothing on standard output.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"feed.grid"},
          std::vector<std::string>{"--offset", "--dish", "10", "--focal", "4", "--clearance", "1",
                                   "feed.grid"}}) {
        const run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "feedeff: feed.grid: the field reaches 1.7e+308 at theta 90, phi 0, too "
                         "large for its power to be computed (the most is 1e+150)\n");
    }
}
