// The best phase centre is the global maximum of the phase efficiency
// within reach: a feed moved far along its axis, a feed of two centres
// whose nearer one is a local maximum only, and a NEC-2 helix, each held
// to a brute-force scan of the aperture integral written here.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "feedeff_support.h"
#include "run_program.h"

namespace {

using cplx = std::complex<double>;
const double pi = 3.14159265358979323846;
const double rad = pi / 180;

// A field on whole degrees 0..180, phases in talveros' sign.
using cut = std::vector<cplx>;

// A pattern file of the cut: dB below its peak and the unwrapped phase.
std::string pattern_file(const cut& f)
{
    double peak = 0;
    for (cplx v : f)
        peak = std::max(peak, std::abs(v));
    std::ostringstream out;
    out.precision(10);
    out << "angle(deg)   dB below max   phase(deg)\n";
    double last = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        double db = std::abs(f[i]) > 1e-9 * peak ? 20 * std::log10(std::abs(f[i]) / peak) : -180;
        double phase = std::arg(f[i]) / rad;
        if (i > 0)
            phase += 360 * std::round((last - phase) / 360);
        last = phase;
        out << i << '\t' << db << '\t' << phase << '\n';
    }
    return out.str();
}

// The cut read back from a pattern file's data lines (dB below the
// peak), phases negated for NEC-2's sign.
cut read_pattern(const std::string& text, bool nec2_sign)
{
    cut f;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double angle, db, phase;
        if (!(fields >> angle >> db >> phase))
            continue;
        f.push_back(std::polar(std::pow(10.0, -std::fabs(db) / 20), (nec2_sign ? -phase : phase) * rad));
    }
    return f;
}

// The co-polar field times tan(theta / 2) on steps of 0.1 degree to
// half_angle, with trapezoidal weights.
struct aperture_samples {
    std::vector<cplx> value;
    std::vector<double> cos_theta;
};

aperture_samples samples_of(const std::function<cplx(double)>& co, int half_angle)
{
    aperture_samples s;
    const int steps = half_angle * 10;
    for (int k = 0; k <= steps; ++k) {
        const double t = k * 0.1 * rad;
        const double w = (k == 0 || k == steps) ? 0.5 : 1.0;
        s.value.push_back(w * std::tan(t / 2) * co(k * 0.1));
        s.cos_theta.push_back(std::cos(t));
    }
    return s;
}

// Of two cuts on whole degrees: the BOR1 co-polar field (A + B) / 2,
// linear in magnitude and unwrapped phase between the degrees.
aperture_samples samples_of(const cut& a, const cut& b, int half_angle)
{
    std::vector<double> mag, phase;
    for (std::size_t i = 0; i < a.size(); ++i) {
        cplx co = 0.5 * (a[i] + b[i]);
        double p = std::arg(co);
        if (i > 0)
            p += 2 * pi * std::round((phase.back() - p) / (2 * pi));
        mag.push_back(std::abs(co));
        phase.push_back(p);
    }
    auto co = [&](double degrees) {
        const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(degrees), 179);
        const double f = degrees - static_cast<double>(i);
        return std::polar(mag[i] + f * (mag[i + 1] - mag[i]),
                          phase[i] + f * (phase[i + 1] - phase[i]));
    };
    return samples_of(co, half_angle);
}

// The phase efficiency with the feed at z.
double phase_efficiency(const aperture_samples& s, double z)
{
    cplx sum = 0;
    double whole = 0;
    for (std::size_t i = 0; i < s.value.size(); ++i) {
        sum += s.value[i] * std::polar(1.0, 2 * pi * z * s.cos_theta[i]);
        whole += std::abs(s.value[i]);
    }
    return std::norm(sum) / (whole * whole);
}

// The position within +-20 wavelengths of the largest phase efficiency: a
// scan every 0.001 wavelength.
double brute_force_centre(const aperture_samples& s)
{
    double best = 0, best_eff = -1;
    for (int k = -20000; k <= 20000; ++k) {
        double e = phase_efficiency(s, k * 0.001);
        if (e > best_eff) {
            best_eff = e;
            best = k * 0.001;
        }
    }
    return best;
}

// cos^q, zero beyond 90 degrees, its phase centre z0 wavelengths toward
// the dish; plus, at level, a broad lobe sin^2(2 theta) centred at z1.
cplx feed_at(double degrees, double q, double z0, double level, double z1)
{
    const double t = degrees * rad, c = std::cos(t);
    if (!(degrees < 90))
        return 0;
    return std::pow(c, q) * std::polar(1.0, -2 * pi * z0 * c) +
           level * std::pow(std::sin(2 * t), 2) * std::polar(1.0, -2 * pi * z1 * c);
}

cut feed_cut(double q, double z0, double level = 0, double z1 = 0)
{
    cut f(181);
    for (int i = 0; i <= 180; ++i)
        f[i] = feed_at(i, q, z0, level, z1);
    return f;
}

// The same feed, x-polarised, as a plain grid every 2 degrees of theta and
// 10 of phi, in NEC-2's sign (e^{+jwt}).
std::string grid_file(double q, double z0)
{
    std::ostringstream out;
    out.precision(17);
    for (int p = 0; p < 360; p += 10)
        for (int t = 0; t <= 180; t += 2) {
            const double th = t * rad, phi = p * rad, c = std::cos(th);
            const double a = t < 90 ? std::pow(c, q) : 0.0;
            const double phase = 2 * pi * z0 * c / rad;
            const double et = a * std::cos(phi), ep = -a * std::sin(phi);
            out << t << ' ' << p << ' ' << std::fabs(et) << ' ' << phase + (et < 0 ? 180 : 0) << ' '
                << std::fabs(ep) << ' ' << phase + (ep < 0 ? 180 : 0) << '\n';
        }
    return out.str();
}

// The phase_center column (wavelengths) of each CSV row.
std::vector<double> centres_of(const run_result& r)
{
    std::vector<double> z;
    std::vector<std::string> lines = lines_of(r.out);
    for (std::size_t i = 1; i < lines.size(); ++i)
        z.push_back(std::stod(split(lines[i], ',')[11]));
    return z;
}

}  // namespace

TEST(GlobalCentre, AFeedMovedSixWavelengthsIsFoundThere)
{
    const std::string dir = make_scratch_dir();
    write_file(dir + "/E.txt", pattern_file(feed_cut(4, 6)));
    write_file(dir + "/H.txt", pattern_file(feed_cut(6, 6)));
    write_file(dir + "/grid.txt", grid_file(4, 6));
    const std::vector<std::vector<std::string>> runs = {
        {"E.txt", "H.txt"}, {"--input", "grid", "grid.txt"}};
    for (const std::vector<std::string>& files : runs) {
        SCOPED_TRACE(files.back());
        std::vector<std::string> args = {"--format", "csv", "--fd", "0.25,0.4,0.7,1.5"};
        args.insert(args.end(), files.begin(), files.end());
        run_result r = run_feedeff(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<double> z = centres_of(r);
        ASSERT_EQ(z.size(), 4u) << r.out;
        for (double centre : z)
            EXPECT_NEAR(centre, 6.0, 0.001) << r.out;
    }
}

// A narrow beam centred 6 wavelengths toward the dish and a broad lobe
// centred 6 away from it: the least-squares slope lands between them,
// where a ripple of the phase efficiency is a local maximum only.
TEST(GlobalCentre, TwoCentredFeedGetsTheHigherMaximum)
{
    const std::string dir = make_scratch_dir();
    const cut e = feed_cut(12, 6, 0.08, -6);
    write_file(dir + "/E.txt", pattern_file(e));
    write_file(dir + "/H.txt", pattern_file(e));
    struct row {
        const char* fd;
        int half_angle;
    };
    for (row c : {row{"0.357", 70}, row{"0.25", 90}}) {
        SCOPED_TRACE(c.fd);
        run_result r = run_feedeff({"--format", "csv", "--fd", c.fd, "E.txt", "H.txt"}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<double> z = centres_of(r);
        ASSERT_EQ(z.size(), 1u) << r.out;
        auto co = [](double degrees) { return feed_at(degrees, 12, 6, 0.08, -6); };
        EXPECT_NEAR(z[0], brute_force_centre(samples_of(co, c.half_angle)), 0.005) << r.out;
    }
}

// An axial-mode helix over a ground disc through nec2c and nec2cuts: the
// centre from its NEC-2 output, and from the cut files, that of the scan
// over the files' data.
TEST(GlobalCentre, HelixModelAgreesWithABruteForceScan)
{
    const std::string dir = model_dir("helix-disc");
    const cut e = read_pattern(read_file(dir + "/E.txt"), true);
    const cut h = read_pattern(read_file(dir + "/H.txt"), true);
    ASSERT_EQ(e.size(), 181u);
    ASSERT_EQ(h.size(), 181u);
    // Where the maximum is sharp the positions agree; where it is flat the
    // scan's phase efficiency at feedeff's centre is its largest.
    struct row {
        const char* fd;
        int half_angle;
        double position_tolerance;
    };
    for (row c : {row{"0.2500", 90, 0.01}, row{"0.3570", 70, 0.01}, row{"0.6036", 45, 0.0},
                  row{"1.4178", 20, 0.0}}) {
        SCOPED_TRACE(c.fd);
        const aperture_samples s = samples_of(e, h, c.half_angle);
        const double expected = brute_force_centre(s);
        run_result files = run_feedeff({"--format", "csv", "--nec2-phase", "--fd", c.fd, "E.txt",
                                        "H.txt"},
                                       dir);
        run_result nec = run_feedeff({"--format", "csv", "--pol", "y", "--fd", c.fd, "--nec2",
                                      "model.out"},
                                     dir);
        ASSERT_EQ(files.status, 0) << files.err;
        ASSERT_EQ(nec.status, 0) << nec.err;
        ASSERT_EQ(centres_of(files).size(), 1u);
        const double found = centres_of(files)[0];
        if (c.position_tolerance > 0) {
            EXPECT_NEAR(found, expected, c.position_tolerance) << files.out;
        }
        EXPECT_NEAR(phase_efficiency(s, found), phase_efficiency(s, expected), 2e-4) << found;
        EXPECT_EQ(centres_of(nec), centres_of(files));
    }
}
