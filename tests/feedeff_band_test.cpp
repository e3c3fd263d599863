// feedeff with physical lengths, the frequency in its outputs, the best
// f/D between the rows and --band: checked against the tests' own
// conversions, closed forms and integrations, and on a real nec2c sweep.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <complex>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "farfield/openems_field.h"
#include "feedeff_support.h"

namespace {

using json = nlohmann::json;

const double pi_ = 3.14159265358979323846;
const double c_light = 299792458.0;  // m/s

// Every conversion between metres and wavelengths in these tests goes through here, so the
// expected values do not lean on feedeff's own conversion. The frequency must not be zero. At 1296
// MHz the result is 0.231321 m, which makes a 3 m dish 12.969 wavelengths across.
double wavelength_m(double mhz) { return c_light / (mhz * 1e6); }

// Enough digits that the text reads back as the number.
std::string exact(double v)
{
    std::ostringstream s;
    // Seventeen significant digits are what a double needs to survive the trip through text. The
    // default float format drops trailing zeros, so 90.0 is written as 90 and can take a unit
    // suffix directly.
    s << std::setprecision(17) << v;
    return s.str();
}

// Also requires an empty error stream, so a run that succeeds but prints a note fails here. The
// checks are EXPECT because a function that returns a value cannot use ASSERT; callers therefore
// go on after a failed run.
json run_json(std::vector<std::string> args, const std::string& dir)
{
    args.insert(args.end(), {"--format", "json"});
    run_result r = run_feedeff(args, dir);
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(args) << r.err;
    EXPECT_EQ(r.err, "");
    // After a failed run the caller gets an empty object, in which doc["rows"] reads as null with
    // size 0. An ASSERT on the row count then stops the test before any row is used.
    return r.status == 0 ? json::parse(r.out) : json::object();
}

// A feed of E-plane field cos^p(theta/2) and H-plane cos^q(theta/2), both
// with the phase of a source d wavelengths from the reference point
// (physical-optics sign): its best phase centre is d at every half-angle.
struct model_feed {
    // p and q set how fast each plane falls off, and d is in wavelengths, not metres. Both planes
    // share one phase, so d moves the phase centre without changing the amplitudes or power().
    double p, q, d;
    std::complex<double> a(double t) const { return std::pow(std::cos(t / 2), p) * turn(t); }
    std::complex<double> b(double t) const { return std::pow(std::cos(t / 2), q) * turn(t); }
    // The phase is zero on the axis and grows with 1 - cos(t): for d = 0.2 it is 72 degrees at t =
    // 90 degrees and 144 at t = 180. The power below follows from substituting cos(t/2), which
    // turns each plane's integral into 1 / (exponent + 1); p = 8 and q = 11 give 1/9 + 1/12 =
    // 0.1944.
    std::complex<double> turn(double t) const { return std::polar(1.0, 2 * pi_ * d * (1 - std::cos(t))); }
    // The integral over the sphere of (|A|^2 + |B|^2) / 2 sin(theta).
    double power() const { return 1 / (p + 1) + 1 / (q + 1); }
};

// Pattern file of one plane of the feed every step degrees, dB and phase
// with many digits.
std::string pattern_text(const model_feed& feed, bool e_plane, double step)
{
    std::ostringstream s;
    s << "generated feed\n" << std::setprecision(12);
    // The angle is i * step rather than a running sum, so errors do not build up, and the slack of
    // 1e-9 keeps the 180 degree row when the product rounds a little high. A step of 1 gives 181
    // rows, 0.25 gives 721.
    for (int i = 0; i * step <= 180 + 1e-9; ++i) {
        double deg = i * step, t = deg * pi_ / 180;
        std::complex<double> v = e_plane ? feed.a(t) : feed.b(t);
        // The level is written as a positive loss below the axis, where the magnitude is 1. With p
        // = 8 the E-plane at 90 degrees is 1/16, written as 24.08. An exact zero has no finite
        // logarithm, so 400 dB is written for it.
        double db = std::abs(v) > 0 ? -20 * std::log10(std::abs(v)) : 400;
        // std::arg folds the phase into -180 to 180 degrees. A feed with d between -0.25 and 0.25
        // stays inside that span over the whole cut, as the feeds of these tests do.
        s << deg << ' ' << db << ' ' << std::arg(v) * 180 / pi_ << '\n';
    }
    return s.str();
}

// A NEC-2 output of the standard print format holding one table a
// frequency: the phi = 0 and 90 cuts every degree of each feed (NEC-2's
// phase sign), d given in metres at each frequency.
std::string nec_output_text(const std::vector<double>& mhz, const std::vector<model_feed>& feeds)
{
    // feeds is indexed by the position in mhz, so the two lists must have the same length and
    // order. The feeds' d is used as wavelengths at their own frequency; the caller divides metres
    // by the wavelength first.
    std::ostringstream s;
    s << "                               ---------------- COMMENTS ----------------\n"
         "                               generated band\n\n";
    s << std::setprecision(12);
    for (std::size_t f = 0; f < mhz.size(); ++f) {
        s << "                               --------- FREQUENCY --------\n"
             "                                FREQUENCY : "
          << mhz[f]
          << " MHz\n\n"
             "                             ---------- RADIATION PATTERNS -----------\n\n"
             " ---- ANGLES -----     ----- POWER GAINS -----       ---- POLARIZATION ----   "
             "---- E(THETA) ----    ----- E(PHI) ------\n"
             "  THETA      PHI       VERTC    HORIZ    TOTAL       AXIAL      TILT  SENSE   "
             "MAGNITUDE    PHASE    MAGNITUDE     PHASE\n"
             " DEGREES   DEGREES        DB       DB       DB       RATIO   DEGREES            "
             "VOLTS/M   DEGREES     VOLTS/M   DEGREES\n";
        // Each frequency gets two cuts of 181 rows, the E-plane at phi = 0 and then the H-plane at
        // phi = 90, with the other field component zero in each.
        for (int phi : {0, 90}) {
            for (int deg = 0; deg <= 180; ++deg) {
                double t = deg * pi_ / 180;
                // NEC-2's phase is the physical-optics phase negated; the
                // H-plane field is -E(PHI) at phi = 90.
                std::complex<double> eth = phi == 0 ? std::conj(feeds[f].a(t)) : 0.0;
                // The unit vector of E(PHI) at phi = 90 points opposite to that of E(THETA) at phi
                // = 0 on the axis. The minus makes both cuts describe the same field there;
                // without it the two planes would cancel in the co-polar mean (A + B) / 2 instead
                // of adding.
                std::complex<double> eph = phi == 0 ? 0.0 : -std::conj(feeds[f].b(t));
                // The five zeros fill the gain, axial ratio and tilt columns, so the shape of the
                // feed is carried by the magnitude and phase columns alone.
                s << deg << ' ' << phi << " 0 0 0 0 0 LINEAR " << std::abs(eth) << ' '
                  << std::arg(eth) * 180 / pi_ << ' ' << std::abs(eph) << ' '
                  << std::arg(eph) * 180 / pi_ << '\n';
            }
        }
        s << "\n";
    }
    return s.str();
}

// The aperture efficiency of the feed in a dish of half-angle theta0
// against the feed position z (wavelengths), by Simpson's rule: the
// weighted co-polar integrand is worked out once.
struct aperture_integral {
    // c and u are filled together and have one entry a sample. Only the phase factor of at()
    // depends on the feed position, so a scan over many positions reuses both vectors.
    std::vector<std::complex<double>> c;  // weight * CO tan(theta / 2)
    std::vector<double> u;                // 1 - cos(theta)
    double scale;

    // theta0 is in radians and must lie between 0 and pi, since tan(theta / 2) grows without limit
    // at pi. n must be even: Simpson's rule joins the intervals in pairs.
    aperture_integral(const model_feed& feed, double theta0, int n = 1000)
    {
        const double h = theta0 / n;
        for (int i = 0; i <= n; ++i) {
            double t = i * h;
            // Simpson's weights run 1, 4, 2, 4, ..., 2, 4, 1, with the common factor h / 3 applied
            // in the next line. The 0.5 there makes the co-polar field the mean of the two planes.
            double w = i == 0 || i == n ? 1 : i % 2 ? 4 : 2;
            c.push_back(w * h / 3 * 0.5 * (feed.a(t) + feed.b(t)) * std::tan(t / 2));
            u.push_back(1 - std::cos(t));
        }
        double cot = 1 / std::tan(theta0 / 2);
        // This turns the squared integral into an efficiency: twice the squared cotangent of half
        // theta0 accounts for the dish area, and the division by the feed's whole power counts
        // what misses the dish as loss.
        scale = 2 * cot * cot / feed.power();
    }
    double at(double z) const
    {
        // The factor for z turns each sample back by the phase a source at z would have. At z = d
        // it cancels the feed's own phase, the samples add in step and the result is the maximum,
        // equal to best_aperture_of(); any other z leaves a phase error over the dish.
        std::complex<double> sum = 0.0;
        for (std::size_t i = 0; i < c.size(); ++i)
            sum += c[i] * std::polar(1.0, -2 * pi_ * z * u[i]);
        return scale * std::norm(sum);
    }
};

// The same at its own best centre, d: the closed form of the integral of
// cos^p(theta/2) tan(theta/2), 2 (1 - cos^p(theta0/2)) / p.
double best_aperture_of(const model_feed& feed, double theta0)
{
    // d does not enter, because at the best centre its phase is gone. p and q must not be zero, as
    // both are divisors. For p = 8, q = 11 and f/D 0.36, c is 0.8214, the two terms of co are
    // 0.0991 and 0.0805, and the efficiency comes to 0.688.
    double c = std::cos(theta0 / 2), cot = 1 / std::tan(theta0 / 2);
    double co = (1 - std::pow(c, feed.p)) / feed.p + (1 - std::pow(c, feed.q)) / feed.q;
    return 2 * cot * cot * co * co / feed.power();
}

// Returns a new scratch directory with nec2c's output in it as band.out. nec2c runs inside that
// directory, which is why the output name is relative while the model's path is built from
// EXAMPLES_DIR. A missing or failing nec2c is recorded as a failure but does not stop the caller.
std::string swept_model_dir()
{
    const std::string nec2c = program_on_path("nec2c");
    EXPECT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
    std::string dir = make_scratch_dir();
    run_result nec = run_program(
        nec2c, {"-i", std::string(EXAMPLES_DIR) + "/nec2/dipole-disc-band.nec", "-o", "band.out"},
        "", dir);
    EXPECT_EQ(nec.status, 0) << nec.out << nec.err;
    return dir;
}

// The JSON keys of a row that a band run and a single run must agree on, looped over in
// check_rows_are_single_runs().
const char* const efficiency_keys[] = {"spillover", "taper",    "polarization",
                                       "phase",     "blockage", "aperture"};

}  // namespace

// Every suffix, a negative shift, 1e3mm and --focal give the rows of the
// same lengths in wavelengths, converted here; --freq gives pattern files
// their frequency and the centre in millimetres.
TEST(FeedeffLengths, UnitsGiveTheRowsOfTheirWavelengths)
{
    std::string dir = make_scratch_dir();
    const model_feed feed{8, 11, 0.2};
    write_file(dir + "/E.txt", pattern_text(feed, true, 1));
    write_file(dir + "/H.txt", pattern_text(feed, false, 1));
    const double mhz = 1296, lambda = wavelength_m(mhz);
    // Gives the bare number of wavelengths with all its digits, so the second run of a pair starts
    // from the same length as the first to within rounding.
    auto wl = [&](double metres) { return exact(metres / lambda); };
    struct {
        std::vector<std::string> physical;
        std::vector<std::string> wavelengths;
    } cases[] = {
        {{"--dish", "3m"}, {"--dish", wl(3)}},
        {{"--dish", "300cm"}, {"--dish", wl(300 * 0.01)}},
        {{"--dish", "1e3mm"}, {"--dish", wl(1e3 * 0.001)}},
        {{"--dish", "120in"}, {"--dish", wl(120 * 0.0254)}},
        {{"--dish", "10ft"}, {"--dish", wl(10 * 0.3048)}},
        {{"--dish", "12.5wl"}, {"--dish", "12.5"}},
        {{"--dish", "3m", "--feed-dia", "90mm", "--shift", "-12.5mm"},
         {"--dish", wl(3), "--feed-dia", wl(0.09), "--shift", wl(-0.0125)}},
        {{"--dish", "2m", "--feed-dia", "3.5in", "--shift", "0.1ft"},
         {"--dish", wl(2), "--feed-dia", wl(3.5 * 0.0254), "--shift", wl(0.1 * 0.3048)}},
    };
    for (const auto& c : cases) {
        std::string what = ::testing::PrintToString(c.physical);
        std::vector<std::string> a = {"--freq", "1296", "--fd", "0.3,0.45", "--format", "csv",
                                      "E.txt", "H.txt"};
        // Copied before the lengths are added, so the two command lines differ in nothing else and
        // their CSV can be compared as text, digit for digit.
        std::vector<std::string> b = a;
        a.insert(a.end(), c.physical.begin(), c.physical.end());
        b.insert(b.end(), c.wavelengths.begin(), c.wavelengths.end());
        run_result x = run_feedeff(a, dir), y = run_feedeff(b, dir);
        ASSERT_EQ(x.status, 0) << what << x.err;
        ASSERT_EQ(y.status, 0) << what << y.err;
        EXPECT_EQ(x.out, y.out) << what;
    }

    // --focal with --dish: the one row of their f/D.
    run_result focal = run_feedeff({"--freq", "1296", "--dish", "3m", "--focal", "1.08m",
                                    "--format", "csv", "E.txt", "H.txt"},
                                   dir);
    run_result fd = run_feedeff({"--freq", "1296", "--dish", "3m", "--fd", "0.36", "--format",
                                 "csv", "E.txt", "H.txt"},
                                dir);
    ASSERT_EQ(focal.status, 0) << focal.err;
    EXPECT_EQ(focal.out, fd.out);
    EXPECT_EQ(lines_of(focal.out).size(), 2u);

    // The frequency in every output; the centre in millimetres.
    json doc = run_json({"--freq", "1296", "--fd", "0.4", "E.txt", "H.txt"}, dir);
    EXPECT_EQ(doc["inputs"]["frequency_mhz"], 1296.0);
    EXPECT_EQ(doc["rows"][0]["frequency_mhz"], 1296.0);
    EXPECT_EQ(doc["best"]["frequency_mhz"], 1296.0);
    // 0.2 wavelengths of 231.321 mm are 46.26 mm, the same figure the table below must print in
    // its last column and in its last line.
    EXPECT_NEAR(doc["rows"][0]["phase_center_mm"].get<double>(), 0.2 * lambda * 1000, 0.01);
    run_result table = run_feedeff({"--freq", "1296", "--fd", "0.4", "E.txt", "H.txt"}, dir);
    std::vector<std::string> lines = lines_of(table.out);
    // The frequency line, two lines of headings, one row for the one f/D and the closing line. The
    // count is an ASSERT because the lines are indexed below.
    ASSERT_EQ(lines.size(), 5u) << table.out;
    EXPECT_EQ(lines[0], "Frequency: 1296 MHz");
    // The last 17 characters cover the final two columns, so the cross-polar column and the centre
    // with its unit are checked without fixing the columns before them.
    EXPECT_EQ(lines[1].substr(lines[1].size() - 17), "      XP   Centre") << lines[1];
    EXPECT_EQ(lines[2].substr(lines[2].size() - 17), "      dB       mm") << lines[2];
    EXPECT_EQ(lines[3].substr(lines[3].size() - 8), "   46.26") << lines[3];
    EXPECT_NE(lines[4].find("phase centre 0.200 wavelengths (46.26 mm)"), std::string::npos)
        << lines[4];
}

// A bare number beside a physical dish is wavelengths, as documented, but
// it is the common slip of a forgotten unit: the rows come with a note. So
// the other way round: a bare --dish beside a length with a unit, --dish 3
// meant as metres beside --feed-dia 90mm, or a bare dish too small alone.
TEST(FeedeffLengths, BareLengthsBesidePhysicalOnesAreNoted)
{
    std::string dir = make_scratch_dir();
    const model_feed feed{8, 11, 0.2};
    write_file(dir + "/E.txt", pattern_text(feed, true, 1));
    write_file(dir + "/H.txt", pattern_text(feed, false, 1));
    const std::vector<std::string> common = {"--freq", "1296", "E.txt", "H.txt"};
    struct {
        std::vector<std::string> lengths;
        std::string err;
    } cases[] = {
        {{"--dish", "3m", "--focal", "1.1"},
         "feedeff: note: --focal 1.1 without a unit is taken in wavelengths, beside --dish 3m "
         "(give it a unit such as m or mm if that is meant)\n"},
        {{"--dish", "3m", "--fd", "0.4", "--feed-dia", "0.4", "--shift", "-0.1"},
         "feedeff: note: --feed-dia 0.4; --shift -0.1 without a unit is taken in wavelengths, "
         "beside --dish 3m (give it a unit such as m or mm if that is meant)\n"},
        {{"--dish", "3m", "--focal", "1.1m", "--feed-dia", "90mm"}, ""},
        {{"--dish", "3m", "--fd", "0.4", "--shift", "0.1wl"}, ""},
        {{"--dish", "3", "--feed-dia", "90mm"},
         "feedeff: note: --dish 3 without a unit is taken in wavelengths, beside --feed-dia 90mm "
         "(give it a unit such as m if that is meant)\n"},
        {{"--dish", "30", "--focal", "1.1m", "--shift", "-12mm"},
         "feedeff: note: --dish 30 without a unit is taken in wavelengths, beside --focal 1.1m, "
         "--shift -12mm (give it a unit such as m if that is meant)\n"},
        {{"--dish", "3wl", "--feed-dia", "90mm"}, ""},
        {{"--dish", "13", "--feed-dia", "0.4wl"}, ""},
        // Alone, a bare dish of under 4 wavelengths: --dish 3 meant as metres.
        {{"--dish", "3"},
         "feedeff: note: --dish 3 without a unit is taken in wavelengths, a dish 3 wavelengths "
         "across (give it a unit such as m if that is meant, or write 3wl)\n"},
        {{"--dish", "1", "--fd", "0.4"},
         "feedeff: note: --dish 1 without a unit is taken in wavelengths, a dish 1 wavelength "
         "across (give it a unit such as m if that is meant, or write 1wl)\n"},
        {{"--dish", "3wl"}, ""},
        {{"--dish", "4"}, ""},
        // The dish as built: --surface-rms 1.5 meant as mm gave a total of
        // 0.00 % and a gain of -1512 dBi without a word.
        {{"--dish", "3m", "--fd", "0.4", "--surface-rms", "1.5"},
         "feedeff: note: --surface-rms 1.5 without a unit is taken in wavelengths, beside "
         "--dish 3m (give it a unit such as m or mm if that is meant)\n"},
        {{"--dish", "3m", "--fd", "0.4", "--feed-dia", "208mm", "--struts", "4,25mm,1", "--hub",
          "0.2"},
         "feedeff: note: --struts 1; --hub 0.2 without a unit is taken in wavelengths, beside "
         "--dish 3m (give it a unit such as m or mm if that is meant)\n"},
        {{"--dish", "3m", "--fd", "0.4", "--feed-dia", "208mm", "--surface-rms", "1.5mm", "--struts",
          "4,25mm,1.4m"},
         ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.lengths;
        args.insert(args.end(), common.begin(), common.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_NE(r.out, "");
    }
    run_result plain = run_feedeff({"--freq", "1296", "--dish", "20", "--feed-dia", "1", "E.txt",
                                    "H.txt"},
                                   dir);
    EXPECT_EQ(plain.err, "");
}

// Every refusal of the lengths and of the band: one line, status 1, no
// output and no plot.
TEST(FeedeffLengths, Refusals)
{
    std::string dir = make_scratch_dir();
    const model_feed feed{8, 11, 0.2};
    write_file(dir + "/E.txt", pattern_text(feed, true, 5));
    write_file(dir + "/H.txt", pattern_text(feed, false, 5));
    write_file(dir + "/band.out", nec_output_text({1296, 1320}, {feed, feed}));
    const std::string tiny = data_path("nec2/tiny.out");
    // The ending of messages about how the options are written or combined. Messages that depend
    // on the input or on its frequency end without it.
    const std::string help = " (feedeff --help tells the options)\n";
    const std::vector<std::string> files = {"E.txt", "H.txt"};
    // These cases are about the pattern files, which are appended to each in the loop below. The
    // units are compared by size and not by number: 10in is 0.254 m and so smaller than 1ft,
    // 0.3048 m. A feed of 13 wavelengths at 1296 MHz is 3.007 m, just too large for the 3 m dish,
    // which can be told only once the frequency is known.
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--dish", "3m"},
         "--dish 3m is a length that needs the frequency, and the input names none; give it "
         "with --freq MHZ\n"},
        {{"--dish", "20", "--shift", "-12.5mm"},
         "--shift -12.5mm is a length that needs the frequency, and the input names none; give "
         "it with --freq MHZ\n"},
        {{"--dish", "3km"},
         "--dish takes a diameter above 0: a number of wavelengths or a length with a unit, not "
         "'3km' (no unit 'km'; the units are wl, m, cm, mm, in and ft)" + help},
        {{"--shift", "mm"},
         "--shift takes a feed position: a number of wavelengths or a length with a unit, not "
         "'mm'" + help},
        {{"--dish", "-3m"},
         "--dish takes a diameter above 0: a number of wavelengths or a length with a unit, not "
         "'-3m'" + help},
        {{"--dish", "3m", "--focal", "1m", "--fd", "0.4"},
         "--fd and --focal both give the f/D; give one of them" + help},
        {{"--focal", "1m"}, "--focal needs --dish: the two give the f/D" + help},
        {{"--dish", "1m", "--feed-dia", "1.2m"}, "--feed-dia must be smaller than --dish" + help},
        {{"--dish", "10in", "--feed-dia", "1ft"}, "--feed-dia must be smaller than --dish" + help},
        {{"--freq", "1296", "--dish", "3m", "--feed-dia", "13"},
         "--feed-dia 13 is not smaller than --dish 3m\n"},
        {{"--band", "--dish", "3m", "--fd", "0.4"},
         "--band needs an input of several frequencies, such as a NEC-2 output of a frequency "
         "sweep; pattern files hold one\n"},
    };
    // These name their own input with --nec2, so no pattern files are added. band.out holds 1296
    // and 1320 MHz, which is enough for a band; each case then breaks one other rule of --band.
    struct {
        std::vector<std::string> args;
        std::string message;
    } band_cases[] = {
        {{"--nec2", tiny, "--band", "--dish", "3m", "--fd", "0.4"},
         "--band needs an input of several frequencies; " + tiny + " holds one, 1296 MHz\n"},
        {{"--nec2", "band.out", "--band", "--freq", "1296", "--dish", "3m", "--fd", "0.4"},
         "--band takes the frequencies of the input; not with --freq" + help},
        {{"--nec2", "band.out", "--band", "--dish", "20", "--fd", "0.4"},
         "--band needs --dish with a unit (such as 3m): one dish at every frequency" + help},
        {{"--nec2", "band.out", "--band", "--fd", "0.4"},
         "--band needs --dish with a unit (such as 3m): one dish at every frequency" + help},
        {{"--nec2", "band.out", "--band", "--dish", "3m", "--feed-dia", "0.5", "--fd", "0.4"},
         "with --band, --feed-dia needs a unit (such as 90mm): wavelengths differ across the "
         "band" + help},
        {{"--nec2", "band.out", "--band", "--dish", "3m", "--shift", "0.1", "--fd", "0.4"},
         "with --band, --shift needs a unit (such as 90mm): wavelengths differ across the band" +
             help},
        {{"--nec2", "band.out", "--band", "--dish", "3m"},
         "--band needs one f/D: --fd with one value, or --focal" + help},
        {{"--nec2", "band.out", "--band", "--dish", "3m", "--fd", "0.3,0.4"},
         "--band needs one f/D: --fd with one value, or --focal" + help},
        {{"--nec2", "band.out", "--band", "1300:1200", "--dish", "3m", "--fd", "0.4"},
         "--band takes LO:HI, two frequencies in MHz above 0, the lower first, not '1300:1200'" +
             help},
        {{"--nec2", "band.out", "--band", "a:b", "--dish", "3m", "--fd", "0.4"},
         "--band takes LO:HI, two frequencies in MHz above 0, the lower first, not 'a:b'" + help},
        {{"--nec2", "band.out", "--band", "1400:1500", "--dish", "3m", "--fd", "0.4"},
         "--band 1400:1500 holds no frequency of band.out; its frequencies are 1296 MHz, 1320 "
         "MHz\n"},
    };
    // Makes a cut file that holds no frequency, since none was given. It has to be written before
    // the directory is listed below, or it would count as a file left by a refused run.
    ASSERT_EQ(run_feedeff({"--write-cut", "g.cut", "E.txt", "H.txt"}, dir).status, 0);
    const std::string h5 = data_path("openems/waveguide-5deg.h5");
    std::vector<std::pair<std::vector<std::string>, std::string>> field_cases = {
        {{"--band", "--dish", "3m", "--fd", "0.4", "g.cut"},
         "--band needs an input of several frequencies; g.cut names none\n"},
    };
    // The openEMS case is added only in a build that reads such files; elsewhere the refusal would
    // be a different one.
    if (openems_supported())
        field_cases.push_back({{"--band", "--dish", "0.3m", "--fd", "0.4", h5},
                               "--band needs an input of several frequencies; " + h5 +
                                   " holds one, 10000 MHz\n"});
    // Every refusal is compared with this listing, which is how a plot left behind would show.
    const std::vector<std::string> before = names_in(dir);
    // Takes args by value because it puts --plot in front of them. The description is made before
    // that, so a failure shows the case as it stands in the table.
    auto check = [&](std::vector<std::string> args, const std::string& message) {
        std::string what = ::testing::PrintToString(args);
        args.insert(args.begin(), {"--plot", "p.eps"});
        run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 1) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_EQ(r.err, "feedeff: " + message) << what;
        EXPECT_EQ(names_in(dir), before) << what;
    };
    // The loop variable is not const: the file names are appended to the case itself.
    for (auto& c : cases) {
        c.args.insert(c.args.end(), files.begin(), files.end());
        check(c.args, c.message);
    }
    for (const auto& c : band_cases)
        check(c.args, c.message);
    for (const auto& c : field_cases)
        check(c.first, c.second);
}

// The Best line's f/D against a scan every 0.001 degree of the closed
// form of the aperture efficiency at the best centre.
TEST(FeedeffBest, TheBestFdIsTheMaximumOfTheHalfAngle)
{
    std::string dir = make_scratch_dir();
    // lo and hi bound the scan and must match the rows that feedeff prints. The half-angle is 2
    // atan(1 / (4 f/D)), so the largest f/D gives the smallest angle: 0.6 gives 45.24 degrees and
    // 0.3 gives 79.61. The third case lists its values out of order, so the range cannot be read
    // from the first and last.
    struct {
        model_feed feed;
        std::vector<std::string> rows;  // --fd, or the default half-angles
        double lo, hi;                   // the rows' half-angles
    } cases[] = {
        {{8, 11, 0.2}, {}, 20, 90},
        {{3, 4, -0.1}, {}, 20, 90},
        {{8, 11, 0}, {"--fd", "0.6,0.3,0.45"}, 2 * std::atan(1 / 2.4) * 180 / pi_,
         2 * std::atan(1 / 1.2) * 180 / pi_},
    };
    for (const auto& c : cases) {
        std::string what = ::testing::PrintToString(c.rows) + " p " + std::to_string(c.feed.p);
        // Both files are written anew for each case under the same names, sampled every quarter of
        // a degree.
        write_file(dir + "/E.txt", pattern_text(c.feed, true, 0.25));
        write_file(dir + "/H.txt", pattern_text(c.feed, false, 0.25));
        std::vector<std::string> args = {"--dish", "20", "E.txt", "H.txt"};
        args.insert(args.end(), c.rows.begin(), c.rows.end());
        json doc = run_json(args, dir);
        // The value starts at 0, below any efficiency the closed form gives here, so the first
        // angle is taken at once. Both ends are scanned too, which covers a maximum at the edge of
        // the rows.
        double best = c.lo, best_value = 0;
        for (double deg = c.lo; deg <= c.hi + 1e-9; deg += 0.001) {
            double v = best_aperture_of(c.feed, deg * pi_ / 180);
            if (v > best_value) {
                best_value = v;
                best = deg;
            }
        }
        const json& top = doc["best"];
        EXPECT_NEAR(top["half_angle"].get<double>(), best, 0.01) << what;
        // best is in degrees, so best * pi / 360 is half of it in radians, as f/D = 1 / (4
        // tan(half-angle / 2)) needs. 69.56 degrees gives 0.36.
        EXPECT_NEAR(top["f_over_d"].get<double>(), 1 / (4 * std::tan(best * pi_ / 360)), 1e-4)
            << what;
        EXPECT_NEAR(top["aperture"].get<double>(), best_value, 1e-4) << what;
        EXPECT_NEAR(top["phase_center"].get<double>(), c.feed.d, 1e-4) << what;
        // The gain of a uniform aperture is (pi D)^2 with D in wavelengths: 20 gives 3948, or
        // 35.96 dBi, and the efficiency lowers it from there.
        EXPECT_NEAR(top["gain_dbi"].get<double>(),
                    10 * std::log10(best_value * std::pow(pi_ * 20, 2)), 0.01)
            << what;
        // The best is searched between the rows as well as at them, so no printed row may exceed
        // it.
        for (const json& row : doc["rows"])
            EXPECT_LE(row["aperture"].get<double>(), top["aperture"].get<double>()) << what;
    }
}

// Three frequencies whose feeds have their phase centres apart: each
// row's own centre and aperture against the feed's, and the band's
// position against a scan of the mean of the tests' own integration.
TEST(FeedeffBand, ThePositionIsTheBestOfTheMean)
{
    std::string dir = make_scratch_dir();
    const std::vector<double> mhz = {1000, 1500, 2000};
    const double centre_m[] = {-0.02, 0.0, 0.025};
    std::vector<model_feed> feeds;
    // The centres are fixed in metres and become wavelengths here: about -0.067, 0 and 0.167. The
    // exponents rise with the index, so the beams differ too and the best common position is not
    // simply the middle of the centres.
    for (std::size_t i = 0; i < mhz.size(); ++i)
        feeds.push_back({6.0 + 2 * i, 9.0 + 2 * i, centre_m[i] / wavelength_m(mhz[i])});
    write_file(dir + "/band.out", nec_output_text(mhz, feeds));
    json doc = run_json({"--nec2", "band.out", "--band", "--dish", "3m", "--fd", "0.4"}, dir);
    ASSERT_EQ(doc["rows"].size(), 3u);
    // f/D 0.4 gives tan(theta0 / 2) = 1 / 1.6, a half-angle of 64.01 degrees.
    const double theta0 = 2 * std::atan(1 / 1.6);
    for (std::size_t i = 0; i < mhz.size(); ++i) {
        const json& row = doc["rows"][i];
        EXPECT_EQ(row["frequency_mhz"], mhz[i]);
        EXPECT_NEAR(row["own_center_mm"].get<double>(), centre_m[i] * 1000, 0.01) << i;
        // The closed form serves here because own_aperture is taken at the row's own best centre,
        // where d no longer matters.
        EXPECT_NEAR(row["own_aperture"].get<double>(), best_aperture_of(feeds[i], theta0), 1e-4)
            << i;
    }
    std::vector<aperture_integral> integrals;
    for (const model_feed& feed : feeds)
        integrals.emplace_back(feed, theta0);
    // One position in metres is a different number of wavelengths at each frequency: 10 mm is
    // 0.033 at 1000 MHz and 0.067 at 2000. The mean is of the efficiencies themselves and not of
    // decibels.
    auto mean_at = [&](double z_m) {
        double sum = 0;
        for (std::size_t i = 0; i < mhz.size(); ++i)
            sum += integrals[i].at(z_m / wavelength_m(mhz[i]));
        return sum / mhz.size();
    };
    // Every 0.1 mm over the centres, then every 0.001 mm about the best.
    double best = 0, best_value = -1;
    // best and best_value are shared by both calls, so the fine scan can only improve on the
    // coarse one. The limits are passed by value, so changing best inside the loop does not move
    // them.
    auto scan = [&](double from, double to, double step) {
        for (double z = from; z <= to; z += step) {
            double v = mean_at(z);
            if (v > best_value) {
                best_value = v;
                best = z;
            }
        }
    };
    // The centres lie between -20 and 25 mm, and the coarse scan goes 10 mm past each end. The
    // fine one covers two coarse steps on either side of its result.
    scan(-0.03, 0.035, 1e-4);
    scan(best - 2e-4, best + 2e-4, 1e-6);
    const json& summary = doc["summary"];
    EXPECT_NEAR(summary["position_mm"].get<double>(), best * 1000, 0.01);
    EXPECT_NEAR(summary["aperture"]["mean"].get<double>(), best_value, 1e-4);
    // A row's aperture is that at the common position, unlike own_aperture checked above, so it is
    // compared with the integration at the scanned best.
    for (std::size_t i = 0; i < mhz.size(); ++i)
        EXPECT_NEAR(doc["rows"][i]["aperture"].get<double>(),
                    integrals[i].at(best / wavelength_m(mhz[i])), 1e-4)
            << i;
}

// Centres 0.25 m apart beside a 1 THz member: searching them at the
// 1 THz ripple would take minutes, so the band is refused at once; a
// position given runs it.
TEST(FeedeffBand, CentresTooFarApartForTheHighestFrequencyAreRefused)
{
    std::string dir = make_scratch_dir();
    const std::vector<double> mhz = {100, 1000000};
    const double centre_m[] = {-0.25, 0};
    std::vector<model_feed> feeds;
    for (std::size_t i = 0; i < mhz.size(); ++i)
        feeds.push_back({8, 8, centre_m[i] / wavelength_m(mhz[i])});
    write_file(dir + "/band.out", nec_output_text(mhz, feeds));
    const std::vector<std::string> band = {"--nec2", "band.out", "--band", "--dish", "3m",
                                           "--fd", "0.4"};
    run_result r = run_feedeff(band, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const double theta0 = 2 * std::atan(1 / 1.6);
    // Scanned over the centres and a tenth of the longest wavelength.
    const double lo = -0.25 - 0.1 * wavelength_m(100), hi = 0.1 * wavelength_m(100);
    const double ripples = (hi - lo) * (1 - std::cos(theta0)) / wavelength_m(1000000);
    EXPECT_EQ(r.err, "feedeff: the band's frequencies have their own phase centres " +
                         std::to_string(std::lround(ripples)) +
                         " ripple periods of the highest frequency apart, more than the 500 "
                         "that one feed position is searched over: give a narrower band, or "
                         "the feed position with --shift\n");
    std::vector<std::string> given = band;
    given.insert(given.end(), {"--shift", "0.1m"});
    EXPECT_EQ(run_feedeff(given, dir).status, 0);
    // A position beyond 1000 wavelengths at a frequency, named as typed.
    given.back() = "1m";
    r = run_feedeff(given, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "feedeff: --shift 1m is 3335.64 wavelengths at 1e+06 MHz, not within "
                     "1000 wavelengths of the reference point\n");
    r = run_feedeff({"--nec2", "band.out", "--freq", "1000000", "--dish", "3m", "--shift", "1m"},
                    dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "feedeff: --shift 1m is 3335.64 wavelengths at 1e+06 MHz, not within "
                     "1000 wavelengths of the reference point\n");
}

namespace {

// At every frequency of the band run, its row is the single-frequency
// run of the input (args) with the dish, the feed and the position in
// wavelengths converted here; the band's JSON.
json check_rows_are_single_runs(const std::vector<std::string>& input, double dish_m,
                                double feed_m, const std::string& dir)
{
    std::vector<std::string> band = input;
    band.insert(band.end(), {"--band", "--dish", exact(dish_m) + "m", "--fd", "0.36",
                             "--feed-dia", exact(feed_m * 1000) + "mm"});
    json doc = run_json(band, dir);
    const double position_m = doc["summary"]["position_mm"].get<double>() / 1000;
    for (std::size_t i = 0; i < doc["rows"].size(); ++i) {
        const json& row = doc["rows"][i];
        const double mhz = row["frequency_mhz"].get<double>(), lambda = wavelength_m(mhz);
        SCOPED_TRACE(mhz);
        if (i > 0) {
            EXPECT_GT(mhz, doc["rows"][i - 1]["frequency_mhz"].get<double>());
        }
        EXPECT_NEAR(doc["inputs"]["frequencies"][i]["dish_wl"].get<double>(),
                    dish_m / lambda, 1e-4);
        std::vector<std::string> single = input;
        single.insert(single.end(), {"--freq", exact(mhz), "--dish", exact(dish_m / lambda),
                                     "--feed-dia", exact(feed_m / lambda), "--fd", "0.36"});
        std::vector<std::string> fixed = single;
        fixed.insert(fixed.end(), {"--shift", exact(position_m / lambda)});
        const json at = run_json(fixed, dir)["rows"][0];
        const json own = run_json(single, dir)["rows"][0];
        for (const char* key : efficiency_keys)
            EXPECT_NEAR(row[key].get<double>(), at[key].get<double>(), 1e-4) << key;
        EXPECT_NEAR(row["gain_dbi"].get<double>(), at["gain_dbi"].get<double>(), 0.01);
        EXPECT_NEAR(row["phase_center_mm"].get<double>(), position_m * 1000, 0.005);
        EXPECT_NEAR(row["own_center_mm"].get<double>(),
                    own["phase_center"].get<double>() * lambda * 1000, 0.05);
        EXPECT_NEAR(row["own_aperture"].get<double>(), own["aperture"].get<double>(), 1e-4);
        EXPECT_GE(row["own_aperture"].get<double>() + 1e-6, row["aperture"].get<double>());
    }
    return doc;
}

}  // namespace

// The bundled dipole-disc model swept by nec2c over 1240 to 1300 MHz:
// the rows against single runs; the CSV, the table and the band page.
TEST(FeedeffBand, SweptModelRowsAreSingleRunsConverted)
{
    ASSERT_NE(program_on_path("gs"), "") << "Ghostscript is needed";
    std::string dir = swept_model_dir();
    json doc = check_rows_are_single_runs({"--nec2", "band.out"}, 3, 0.09, dir);
    ASSERT_EQ(doc["rows"].size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(doc["rows"][i]["frequency_mhz"], 1240 + 10 * i);
        EXPECT_TRUE(doc["rows"][i]["bor1"].is_null());  // two cuts: BOR1 assumed
    }
    const std::vector<std::string> band = {"--nec2", "band.out", "--band", "--dish", "3m",
                                           "--fd", "0.36", "--feed-dia", "90mm"};

    std::vector<std::string> csv_args = band;
    csv_args.insert(csv_args.end(), {"--format", "csv", "--plot", "band.eps"});
    run_result csv = run_feedeff(csv_args, dir);
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::vector<std::string> lines = lines_of(csv.out);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0],
              "frequency_mhz,half_angle,f_over_d,edge_e_db,edge_h_db,spillover,taper,"
              "polarization,phase,blockage,aperture,gain_dbi,phase_center,cross_pol_db,bor1,"
              "phase_center_mm,own_center_mm,own_aperture");
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(lines[1 + i].substr(0, 9), std::to_string(1240 + 10 * i) + ".000,") << i;
    // The summary after a blank line, as the JSON's summary has it.
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "position_mm,position_from,aperture_min,aperture_mean,aperture_max,"
                        "gain_dbi_min,gain_dbi_mean,gain_dbi_max");
    const std::vector<std::string> cells = split(lines[10], ',');
    ASSERT_EQ(cells.size(), 8u);
    std::vector<std::string> json_args = band;
    json_args.insert(json_args.end(), {"--format", "json"});
    const nlohmann::json summary = nlohmann::json::parse(run_feedeff(json_args, dir).out)["summary"];
    EXPECT_DOUBLE_EQ(std::stod(cells[0]), summary["position_mm"].get<double>());
    EXPECT_EQ(cells[1], summary["position_from"].get<std::string>());
    for (int k = 0; k < 3; ++k) {
        const char* part = k == 0 ? "min" : k == 1 ? "mean" : "max";
        EXPECT_DOUBLE_EQ(std::stod(cells[2 + k]), summary["aperture"][part].get<double>()) << part;
        EXPECT_DOUBLE_EQ(std::stod(cells[5 + k]), summary["gain_dbi"][part].get<double>()) << part;
    }
    run_result g = render("band.eps", dir);
    EXPECT_EQ(g.status, 0) << g.out << g.err;
    EXPECT_EQ(g.out.find("Error"), std::string::npos) << g.out;
    const std::string eps = read_file(dir + "/band.eps");
    for (const char* title : {"(Frequency \\(MHz\\)) ct", "(Gain \\(dBi\\)) ct",
                              "(Position used) show", "(Own best position) show"})
        EXPECT_NE(eps.find(title), std::string::npos) << title;

    // A range takes the frequencies within it, its ends included; --focal
    // gives the f/D; the table ends with the band's line.
    std::vector<std::string> part = {"--nec2", "band.out", "--band", "1250:1270", "--dish",
                                     "3m", "--focal", "1.08m", "--feed-dia", "90mm"};
    run_result t = run_feedeff(part, dir);
    ASSERT_EQ(t.status, 0) << t.err;
    lines = lines_of(t.out);
    ASSERT_EQ(lines.size(), 7u) << t.out;
    EXPECT_EQ(lines[0].find("Band: 1250 to 1270 MHz, 3 frequencies; dish 3 m, f/D 0.3600"), 0u)
        << lines[0];
    EXPECT_EQ(lines[3].find(" 1250.00   69.56  0.3600"), 0u) << lines[3];
    EXPECT_EQ(lines[6].find("Feed position "), 0u) << lines[6];
    EXPECT_NE(lines[6].find("; gain min "), std::string::npos) << lines[6];
}

// The README's band table is what its command prints on the swept model.
TEST(FeedeffBand, ReadmeTableIsWhatItsCommandPrints)
{
    const std::vector<std::string> readme =
        lines_of(read_file(std::string(EXAMPLES_DIR) + "/../README.md"));
    // The text must match the README's line exactly, with its indent of four spaces and the
    // trailing backslash that continues the command on the next line.
    const std::string command =
        "    feedeff --nec2 dipole-disc-band.out --band --dish 3m --fd 0.36 --feed-dia 90mm \\";
    std::vector<std::string> table;
    for (std::size_t i = 0; i < readme.size(); ++i) {
        if (readme[i] != command)
            continue;
        // Skips the command, its continuation and one more line, then takes lines up to the first
        // blank one without their indent. Only the first place where the command appears is read.
        for (std::size_t j = i + 3; j < readme.size() && !readme[j].empty(); ++j)
            table.push_back(readme[j].substr(4));
        break;
    }
    // Band line, two headings, seven rows and the position line. If the command in the README is
    // changed, nothing is collected and the test stops here.
    ASSERT_EQ(table.size(), 11u);
    std::string dir = swept_model_dir();
    // The sweep is written as band.out; it takes the name used in the README's command so that the
    // same arguments can be run.
    rename((dir + "/band.out").c_str(), (dir + "/dipole-disc-band.out").c_str());
    run_result r = run_feedeff({"--nec2", "dipole-disc-band.out", "--band", "--dish", "3m", "--fd",
                                "0.36", "--feed-dia", "90mm"},
                               dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(r.out), table);
}

// openEMS's field of the bundled waveguide at 9.5, 10 and 10.5 GHz: the
// rows against single runs of the file at each frequency.
TEST(FeedeffBand, OpenemsThreeFrequenciesRowsAreSingleRunsConverted)
{
    const std::string h5 = data_path("openems/waveguide-3f.h5");
    if (!openems_supported())
        GTEST_SKIP() << "this build reads no openEMS files";
    // At 10 GHz the wavelength is 29.98 mm, so this dish is about 10 wavelengths across and the
    // feed 0.2. The file is passed as a plain argument, without --nec2.
    json doc = check_rows_are_single_runs({h5}, 0.3, 0.006, make_scratch_dir());
    ASSERT_EQ(doc["rows"].size(), 3u);
    EXPECT_EQ(doc["inputs"]["file"], h5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc["rows"][i]["frequency_mhz"], 9500 + 500 * i);
        // The whole sphere: its BOR1 content, all but a little.
        EXPECT_GT(doc["rows"][i]["bor1"].get<double>(), 0.99);
        EXPECT_LT(doc["rows"][i]["bor1"].get<double>(), 1.0);
    }
}
