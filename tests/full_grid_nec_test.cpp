// The bundled NEC-2 models over the whole sphere through nec2c: the full
// grid's rows against an integration of the same rows written here, and
// the polarisation refusals of both commands on the real outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "feedeff/analysis.h"
#include "feedeff_support.h"

namespace {

using cplx = std::complex<double>;
constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180;

// The bundled deck with its two RP cards replaced by one over the whole
// sphere, theta 0..180 by 1 degree, phi 0..355 by 5, run through nec2c in
// dir; the output's name.
std::string full_sphere_output(const std::string& model, const std::string& dir)
{
    std::istringstream deck(read_file(std::string(EXAMPLES_DIR) + "/nec2/" + model + ".nec"));
    std::string text, line;
    bool rp = false;
    while (std::getline(deck, line)) {
        if (line.compare(0, 3, "RP ") == 0) {
            if (!rp)
                text += "RP 0 181 72 1000 0 0 1 5\n";
            rp = true;
            continue;
        }
        text += line + "\n";
    }
    write_file(dir + "/sphere.nec", text);
    run_result nec =
        run_program(program_on_path("nec2c"), {"-i", "sphere.nec", "-o", "sphere.out"}, "", dir);
    EXPECT_EQ(nec.status, 0) << nec.out << nec.err;
    return dir + "/sphere.out";
}

// The rows of the RADIATION PATTERNS table, read here on their own: the
// first two fields are theta and phi, the last four E(THETA) and E(PHI)
// as magnitude and phase.
struct sphere {
    std::vector<double> theta, phi;
    std::map<std::pair<int, int>, std::pair<cplx, cplx>> at;  // (phi, theta) whole degrees
};

sphere table_of(const std::string& out)
{
    sphere s;
    std::istringstream in(out);
    std::string line;
    bool table = false;
    while (std::getline(in, line)) {
        if (line.find("RADIATION PATTERNS") != std::string::npos) {
            table = true;
            continue;
        }
        if (!table)
            continue;
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;)
            f.push_back(w);
        if (f.size() < 10 || f[0].find_first_not_of("-0123456789.") != std::string::npos ||
            f[0].find_first_of("0123456789") == std::string::npos) {
            if (!s.at.empty() && f.empty())
                break;
            continue;
        }
        const std::size_t n = f.size();
        const int t = static_cast<int>(std::lround(std::stod(f[0])));
        const int p = static_cast<int>(std::lround(std::stod(f[1])));
        s.at[{p, t}] = {std::polar(std::stod(f[n - 4]), std::stod(f[n - 3]) * rad),
                        std::polar(std::stod(f[n - 2]), std::stod(f[n - 1]) * rad)};
    }
    for (int t = 0; t <= 180; ++t)
        s.theta.push_back(t);
    for (int p = 0; p < 360; p += 5)
        s.phi.push_back(p);
    EXPECT_EQ(s.at.size(), 181u * 72u);
    return s;
}

far_field field_of(const sphere& s)
{
    far_field f;
    f.kind = field_kind::nec2;
    f.source = "sphere.out";
    f.theta = s.theta;
    f.phi = s.phi;
    field_sample sample;
    sample.freq_mhz = 1296;
    for (double p : s.phi)
        for (double t : s.theta) {
            const auto& v = s.at.at({static_cast<int>(p), static_cast<int>(t)});
            sample.e_theta.push_back(v.first);
            sample.e_phi.push_back(v.second);
        }
    f.samples.push_back(sample);
    return f;
}

// Simpson's rule on the 1-degree samples 0..n (the three-eighths rule
// closing an odd count).
double simpson(const std::vector<double>& v, int n)
{
    const double h = rad;
    double sum = 0;
    int end = n % 2 == 0 ? n : n - 3;
    for (int i = 0; i + 2 <= end; i += 2)
        sum += h / 3 * (v[i] + 4 * v[i + 1] + v[i + 2]);
    if (end != n)
        sum += 3 * h / 8 * (v[end] + 3 * v[end + 1] + 3 * v[end + 2] + v[end + 3]);
    return sum;
}

cplx simpson(const std::vector<cplx>& v, int n)
{
    std::vector<double> re, im;
    for (cplx c : v) {
        re.push_back(c.real());
        im.push_back(c.imag());
    }
    return {simpson(re, n), simpson(im, n)};
}

struct reference_row {
    double spillover, taper, polarization, phase, aperture, centre;
};

// Kildal's factorisation of the x-polarised feed at the half-angle
// (whole degrees), integrated over the grid's own samples.
reference_row reference(const sphere& s, int half)
{
    std::vector<cplx> co(181);
    std::vector<double> power(181);
    for (int t = 0; t <= 180; ++t) {
        for (double p : s.phi) {
            const auto& v = s.at.at({static_cast<int>(p), t});
            const double phi = p * rad;
            co[t] += (v.first * std::cos(phi) - v.second * std::sin(phi)) / 72.0;
            power[t] += (std::norm(v.first) + std::norm(v.second)) / 72.0;
        }
    }
    std::vector<double> w_sin(181), co_sin(181), mag_tan(181);
    for (int t = 0; t <= 180; ++t) {
        const double th = t * rad;
        w_sin[t] = power[t] * std::sin(th);
        co_sin[t] = std::norm(co[t]) * std::sin(th);
        mag_tan[t] = std::abs(co[t]) * std::tan(th / 2);
    }
    const double P = 2 * pi * simpson(w_sin, 180);
    const double t0 = half * rad;
    const double cot2 = 1 / std::pow(std::tan(t0 / 2), 2);
    auto focused = [&](double z) {
        std::vector<cplx> f(181);
        for (int t = 0; t <= half; ++t)
            f[t] = co[t] * std::tan(t * rad / 2) *
                   std::polar(1.0, 2 * pi * z * (1 - std::cos(t * rad)));
        return std::norm(simpson(f, half));
    };
    // Scan, then golden sections about the best of the scan.
    double best = 0;
    for (double z = -2; z <= 2; z += 0.01)
        if (focused(z) > focused(best))
            best = z;
    double a = best - 0.01, b = best + 0.01;
    const double g = (std::sqrt(5.0) - 1) / 2;
    while (b - a > 1e-7) {
        double c = b - g * (b - a), d = a + g * (b - a);
        if (focused(c) > focused(d))
            b = d;
        else
            a = c;
    }
    const double z = (a + b) / 2;
    const double within = simpson(w_sin, half);
    const double co_power = simpson(co_sin, half);
    const double co_sum = simpson(mag_tan, half);
    reference_row r;
    r.spillover = 2 * pi * within / P;
    r.polarization = co_power / within;
    r.taper = 2 * cot2 * co_sum * co_sum / co_power;
    r.phase = focused(z) / (co_sum * co_sum);
    r.aperture = 4 * pi * cot2 * focused(z) / P;
    r.centre = z;
    return r;
}

}  // namespace

// Each bundled model over the whole sphere: every row within 0.01
// percentage point of the integration here, the centre within 0.001
// wavelength; and the difference from the two cuts of the same model,
// which the README gives.
TEST(FullGridNec, BundledModelsAgainstTheirOwnIntegration)
{
    ASSERT_NE(program_on_path("nec2c"), "") << "nec2c (Debian package nec2c) is needed";
    struct {
        const char* model;
        double bor1_low, bor1_high;  // the BOR1 content
        double gain_low, gain_high;  // full grid less two cuts at f/D 0.357, points
    } models[] = {{"dipole-disc", 0.995, 0.9995, 0.3, 1.5},
                  {"dipole-reflector", 0.995, 0.9995, 0.5, 2.5}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.model);
        const std::string dir = make_scratch_dir();
        const sphere s = table_of(read_file(full_sphere_output(m.model, dir)));
        const far_field field = field_of(s);
        feed_analysis a = analyse_field(field, 0, polarisation::automatic, {}, {}, false);
        ASSERT_EQ(a.pol, polarisation::x);
        ASSERT_TRUE(a.full_grid);
        ASSERT_EQ(a.rows.size(), 15u);
        for (const efficiency_row& row : a.rows) {
            const int half = static_cast<int>(std::lround(row.half_angle));
            SCOPED_TRACE(half);
            const reference_row want = reference(s, half);
            EXPECT_NEAR(row.spillover, want.spillover, 1e-4);
            EXPECT_NEAR(row.taper, want.taper, 1e-4);
            EXPECT_NEAR(row.polarization, want.polarization, 1e-4);
            EXPECT_NEAR(row.phase, want.phase, 1e-4);
            EXPECT_NEAR(row.aperture, want.aperture, 1e-4);
            EXPECT_NEAR(row.phase_center, want.centre, 0.001);
            EXPECT_NEAR(row.spillover * row.taper * row.polarization * row.phase * row.blockage,
                        row.aperture, 1e-12);
        }
        ASSERT_TRUE(a.rows[0].bor1.has_value());
        EXPECT_GT(*a.rows[0].bor1, m.bor1_low);
        EXPECT_LT(*a.rows[0].bor1, m.bor1_high);

        // The two cuts of the same output, as feedeff --nec2 takes them.
        cut_request request;
        feed_analysis two = analyse_feed(nec_file_cut_pair(dir + "/sphere.out", request), {},
                                         {0.357}, false);
        feed_analysis full = analyse_field(field, 0, polarisation::x, {}, {0.357}, false);
        const double gain = 100 * (full.rows[0].aperture - two.rows[0].aperture);
        std::cout << m.model << " at f/D 0.357: full grid " << 100 * full.rows[0].aperture
                  << " %, two cuts " << 100 * two.rows[0].aperture << " %, BOR1 content "
                  << 100 * *full.rows[0].bor1 << " %\n";
        EXPECT_GT(gain, m.gain_low);
        EXPECT_LT(gain, m.gain_high);
    }
}
