// The analysis of a full grid without the BOR1 assumption, against the
// two-cut analysis of exactly BOR1 feeds and against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "farfield/bor1.h"
#include "feedeff_support.h"
#include "reflector/efficiency.h"
#include "reflector/full_grid.h"

namespace {

using cplx = std::complex<double>;
constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180;

// A co-polar plane field in talveros' phase sign: cos^q(theta / 2), its
// phase centre d wavelengths toward the dish.
struct plane_law {
    double q;
    double d;
    cplx at(double deg) const
    {
        double t = deg * rad;
        return std::pow(std::cos(t / 2), q) * std::polar(1.0, 2 * pi * d * (1 - std::cos(t)));
    }
};

std::vector<double> theta_grid(double step)
{
    std::vector<double> t;
    for (int i = 0; i * step <= 180.0 + 1e-9; ++i)
        t.push_back(i * step);
    return t;
}

plane_cut cut_of(const plane_law& law, const std::vector<double>& theta, const char* name)
{
    plane_cut cut;
    cut.source = name;
    for (double deg : theta) {
        cplx v = law.at(deg);
        cut.angle.push_back(deg);
        cut.db.push_back(-20 * std::log10(std::abs(v)));
        cut.phase.push_back(std::arg(v) / rad);
    }
    // unwrap
    for (std::size_t i = 1; i < cut.phase.size(); ++i)
        cut.phase[i] += 360 * std::round((cut.phase[i - 1] - cut.phase[i]) / 360);
    return cut;
}

// Values in e^{+jwt}, the conjugates of talveros' sign.
std::vector<cplx> nec_sign(const plane_law& law, const std::vector<double>& theta)
{
    std::vector<cplx> v;
    for (double deg : theta)
        v.push_back(std::conj(law.at(deg)));
    return v;
}

// The rows at 20, 25, ..., 90 degrees, in a dish of 20 wavelengths with a
// feed of 1 when blocked.
std::vector<efficiency_row> rows_of(const feed_fields& feed, bool blocked = false)
{
    dish_setup dish;
    if (blocked) {
        dish.dish = 20.0;
        dish.feed_dia = 1.0;
    }
    std::vector<efficiency_row> rows;
    for (int deg = 20; deg <= 90; deg += 5)
        rows.push_back(efficiency_at(feed, deg, dish));
    return rows;
}

void expect_rows_near(const std::vector<efficiency_row>& got, const std::vector<efficiency_row>& want,
                      double tol, const std::string& what)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const efficiency_row& g = got[i];
        const efficiency_row& w = want[i];
        SCOPED_TRACE(what + ", half-angle " + std::to_string(w.half_angle));
        EXPECT_NEAR(g.spillover, w.spillover, tol);
        EXPECT_NEAR(g.taper, w.taper, tol);
        EXPECT_NEAR(g.polarization, w.polarization, tol);
        EXPECT_NEAR(g.phase, w.phase, tol);
        EXPECT_NEAR(g.blockage, w.blockage, tol);
        EXPECT_NEAR(g.aperture, w.aperture, tol);
        EXPECT_NEAR(g.phase_center, w.phase_center, 0.001);
        ASSERT_EQ(g.gain_dbi.has_value(), w.gain_dbi.has_value());
        if (w.gain_dbi) {
            EXPECT_NEAR(*g.gain_dbi, *w.gain_dbi, 0.001);
        }
        EXPECT_NEAR(g.edge_e_db, w.edge_e_db, 0.01);
        EXPECT_NEAR(g.edge_h_db, w.edge_h_db, 0.01);
        ASSERT_EQ(g.cross_pol_db.has_value(), w.cross_pol_db.has_value());
        if (w.cross_pol_db) {
            EXPECT_NEAR(*g.cross_pol_db, *w.cross_pol_db, 0.01);
        }
        EXPECT_NEAR(g.spillover * g.taper * g.polarization * g.phase * g.blockage, g.aperture,
                    1e-12);
    }
}

far_field conjugated(far_field f)
{
    f.convention = time_sign::minus_jwt;
    for (field_sample& s : f.samples) {
        for (cplx& v : s.e_theta)
            v = std::conj(v);
        for (cplx& v : s.e_phi)
            v = std::conj(v);
    }
    return f;
}

// The feed turned by 90 degrees about the axis: x becomes y.
far_field turned(const far_field& f)
{
    far_field t = f;
    const std::size_t quarter = f.phi.size() / 4;
    for (std::size_t s = 0; s < f.samples.size(); ++s)
        for (std::size_t p = 0; p < f.phi.size(); ++p)
            for (std::size_t i = 0; i < f.theta.size(); ++i) {
                std::size_t from = field_index(f, (p + f.phi.size() - quarter) % f.phi.size(), i);
                t.samples[s].e_theta[field_index(f, p, i)] = f.samples[s].e_theta[from];
                t.samples[s].e_phi[field_index(f, p, i)] = f.samples[s].e_phi[from];
            }
    return t;
}

// The right-hand circular feed of two such feeds in quadrature, x - j y.
far_field right_hand(const far_field& x)
{
    far_field r = x;
    far_field y = turned(x);
    const double h = std::sqrt(0.5);
    for (std::size_t i = 0; i < x.samples[0].e_theta.size(); ++i) {
        r.samples[0].e_theta[i] = h * (x.samples[0].e_theta[i] - cplx(0, 1) * y.samples[0].e_theta[i]);
        r.samples[0].e_phi[i] = h * (x.samples[0].e_phi[i] - cplx(0, 1) * y.samples[0].e_phi[i]);
    }
    return r;
}

}  // namespace

// A BOR1 feed of different E- and H-plane beamwidths and phase centres:
// its whole sphere gives the rows of its two cuts, in every polarisation
// and time sign it can be put in, on fine, coarse and uneven theta grids.
TEST(FullGrid, ExactlyBor1SphereGivesItsTwoCutRows)
{
    const plane_law a{10, 0.25};
    const plane_law b{6, -0.1};
    std::vector<double> uneven;  // every 2 degrees to 60, then every 5
    for (int t = 0; t <= 180; t += t < 60 ? 2 : 5)
        uneven.push_back(t);
    for (const std::vector<double>& theta : {theta_grid(1.0), theta_grid(5.0), uneven}) {
        const double step = theta[1] - theta[0];
        const std::vector<efficiency_row> two_cut =
            rows_of(resample_feed(cut_of(a, theta, "E"), cut_of(b, theta, "H")), true);
        const far_field x = bor1_field(theta, nec_sign(a, theta), nec_sign(b, theta), 5.0, 1296);
        struct {
            const char* what;
            far_field field;
            polarisation pol;
        } cases[] = {
            {"x", x, polarisation::x},
            {"x, e^{-jwt}", conjugated(x), polarisation::x},
            {"y", turned(x), polarisation::y},
            {"rhcp", right_hand(x), polarisation::rhcp},
            {"rhcp, e^{-jwt}", conjugated(right_hand(x)), polarisation::rhcp},
        };
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + ", " + std::to_string(theta.size()) +
                                     " theta, the first step " + std::to_string(step);
            feed_fields feed = grid_feed(c.field, 0, c.pol);
            ASSERT_TRUE(feed.grid.bor1.has_value());
            EXPECT_NEAR(*feed.grid.bor1, 1.0, 1e-9) << what;
            std::vector<efficiency_row> rows = rows_of(feed, true);
            // A circular feed's plane cuts are both CO, (A + B) / 2.
            std::vector<efficiency_row> want = two_cut;
            if (c.pol == polarisation::rhcp)
                for (std::size_t i = 0; i < want.size(); ++i) {
                    double mean = std::abs(0.5 * (a.at(want[i].half_angle) + b.at(want[i].half_angle)));
                    double path = 20 * std::log10((1 + std::cos(want[i].half_angle * rad)) / 2);
                    want[i].edge_e_db = want[i].edge_h_db = 20 * std::log10(mean) + path;
                }
            expect_rows_near(rows, want, 1e-8, what);  // the rounding of the phi sums
            EXPECT_EQ(rows[0].bor1, feed.grid.bor1);
        }
    }
}

namespace {

// I_n(t0) = integral over 0..t0 of cos^{2n}(theta/2) sin(theta), and the
// same of sin^2(theta) cos^{2n}(theta/2): with v = cos^2(theta/2), 2 dv =
// -sin dtheta and sin^2 = 4 v (1 - v).
double power_integral(double n, double t0)
{
    double c0 = std::pow(std::cos(t0 / 2), 2);
    return 2 * (1 - std::pow(c0, n + 1)) / (n + 1);
}
double m3_power_integral(double n, double t0)
{
    double c0 = std::pow(std::cos(t0 / 2), 2);
    return 8 * ((1 - std::pow(c0, n + 2)) / (n + 2) - (1 - std::pow(c0, n + 3)) / (n + 3));
}

}  // namespace

// E_theta = A cos phi + C cos 3 phi, E_phi = -A sin phi - C sin 3 phi with
// A = cos^n(theta/2), C = c sin(theta) cos^n(theta/2): E_co = A + C cos 2 phi,
// so CO = A and the mean power |A|^2 + |C|^2. e_pol, e_ap and the BOR1
// content in closed form.
TEST(FullGrid, ThirdOrderModeAgainstItsClosedForms)
{
    const double n = 4, c = 0.3;
    far_field f;
    f.source = "m3";
    f.theta = theta_grid(1.0);
    for (int p = 0; p < 72; ++p)
        f.phi.push_back(5.0 * p);
    field_sample s;
    s.freq_mhz = 1296;
    for (double phi_deg : f.phi)
        for (double deg : f.theta) {
            double t = deg * rad, phi = phi_deg * rad;
            double A = std::pow(std::cos(t / 2), n);
            double C = c * std::sin(t) * A;
            s.e_theta.push_back(A * std::cos(phi) + C * std::cos(3 * phi));
            s.e_phi.push_back(-A * std::sin(phi) - C * std::sin(3 * phi));
        }
    f.samples.push_back(s);
    feed_fields feed = grid_feed(f, 0, polarisation::x);
    const double whole = power_integral(n, pi) + c * c * m3_power_integral(n, pi);
    EXPECT_NEAR(*feed.grid.bor1, power_integral(n, pi) / whole, 1e-6);
    for (double deg : {30.0, 55.5, 70.0, 90.0}) {
        SCOPED_TRACE(deg);
        const double t0 = deg * rad;
        efficiency_row r = efficiency_at(feed, deg, {});
        const double in_a = power_integral(n, t0);
        const double in_c = c * c * m3_power_integral(n, t0);
        EXPECT_NEAR(r.polarization, in_a / (in_a + in_c), 1e-6);
        EXPECT_NEAR(r.spillover, (in_a + in_c) / whole, 1e-6);
        // The integral of CO tan(theta/2) = cos^{n-1}(theta/2) sin(theta/2).
        const double sum = 2 / n * (1 - std::pow(std::cos(t0 / 2), n));
        const double cot = 1 / std::tan(t0 / 2);
        EXPECT_NEAR(r.aperture, 4 * pi * cot * cot * sum * sum / (2 * pi * whole), 1e-6);
        EXPECT_NEAR(r.phase_center, 0.0, 1e-6);
        EXPECT_NEAR(r.spillover * r.taper * r.polarization * r.phase * r.blockage, r.aperture,
                    1e-12);
        // The cross-polar field, -C sin 2 phi, peaks at phi = 45: the
        // largest |C| within the half-angle, against CO's peak 1.
        double peak = 0;
        for (double t = 0; t <= t0; t += 1e-5)
            peak = std::fmax(peak, c * std::sin(t) * std::pow(std::cos(t / 2), n));
        EXPECT_NEAR(*r.cross_pol_db, 20 * std::log10(peak), 0.01);
    }
}

// The axis decides: a linear feed along x or y, a circular one of either
// hand, in either time sign; a choice far below the feed's own refused.
TEST(FullGrid, PolarisationChosenOnTheAxis)
{
    const plane_law a{10, 0.25};
    const plane_law b{6, -0.1};
    const std::vector<double> theta = theta_grid(5.0);
    const far_field x = bor1_field(theta, nec_sign(a, theta), nec_sign(b, theta), 5.0, 1296);
    struct {
        const char* what;
        far_field field;
        polarisation fits;
        std::vector<polarisation> refused;
    } cases[] = {
        {"x", x, polarisation::x, {polarisation::y}},
        {"y", turned(x), polarisation::y, {polarisation::x}},
        {"rhcp", right_hand(x), polarisation::rhcp, {polarisation::lhcp}},
        {"rhcp, e^{-jwt}", conjugated(right_hand(x)), polarisation::rhcp, {polarisation::lhcp}},
        {"lhcp", conjugated(right_hand(x)), polarisation::rhcp, {polarisation::lhcp}},
    };
    cases[4].field.convention = time_sign::plus_jwt;  // the conjugate field in e^{+jwt}
    cases[4].fits = polarisation::lhcp;
    cases[4].refused = {polarisation::rhcp};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ludwig3 axis = grid_axis_field(c.field, 0);
        polarisation chosen = polarisation::automatic;
        std::string error;
        ASSERT_TRUE(choose_polarisation(polarisation::automatic, axis, c.field.convention, true,
                                        chosen, error));
        EXPECT_EQ(chosen, c.fits);
        for (polarisation p : c.refused) {
            EXPECT_FALSE(choose_polarisation(p, axis, c.field.convention, true, chosen, error));
            EXPECT_NE(error.find(std::string("; --pol ") + polarisation_name(c.fits) +
                                 " fits this feed"),
                      std::string::npos)
                << error;
        }
        // Circular co-polar power is the whole: a right-hand feed's is all
        // of its power, its linear ones half; 3 dB down is no refusal.
        EXPECT_TRUE(choose_polarisation(c.fits == polarisation::x || c.fits == polarisation::y
                                            ? polarisation::rhcp
                                            : polarisation::x,
                                        axis, c.field.convention, true, chosen, error))
            << error;
    }
    // Circular choices are not offered where they are not taken.
    polarisation chosen;
    std::string error;
    ASSERT_TRUE(choose_polarisation(polarisation::automatic, grid_axis_field(right_hand(x), 0),
                                    time_sign::plus_jwt, false, chosen, error));
    EXPECT_EQ(chosen, polarisation::x);
}

// Grids the analysis cannot take: one message naming the grid and what
// is wrong, never numbers.
TEST(FullGrid, RefusesWhatIsNoFullGrid)
{
    const plane_law a{10, 0.25};
    const std::vector<double> theta = theta_grid(5.0);
    const far_field good = bor1_field(theta, nec_sign(a, theta), nec_sign(a, theta), 10.0, 1296);
    auto with = [&](auto change) {
        far_field f = good;
        f.source = "g.txt";
        change(f);
        return f;
    };
    const double nan = std::nan("");
    struct {
        const char* what;
        far_field field;
        std::string message;
    } cases[] = {
        {"phi out of order", with([](far_field& f) { f.phi[3] = 15; }),
         "g.txt: the grid's phi do not cover 0 to 360 degrees evenly (phi 15 where 30 is "
         "expected of 36 even steps)"},
        {"uneven phi, a step too coarse", with([](far_field& f) { f.phi[3] = 38; }),
         "g.txt: the phi step from 20 to 38 degrees is 18 degrees; an uneven phi grid needs "
         "steps of 15 degrees or less"},
        {"phi short of 360", with([](far_field& f) {
             for (double& p : f.phi)
                 p *= 0.5;
         }),
         "g.txt: the phi step from 175 to 360 degrees is 185 degrees; an uneven phi grid needs "
         "steps of 15 degrees or less"},
        {"uneven theta, a step too coarse below 90", with([](far_field& f) { f.theta[2] = 12; }),
         "g.txt: the theta step from 5 to 12 degrees is 7 degrees; an uneven theta grid needs "
         "steps of 5 degrees or less below 90 degrees and of 15 or less beyond"},
        {"too few phi", with([](far_field& f) {
             f.phi = {0, 90, 180, 270};
             f.samples[0].e_theta.resize(4 * f.theta.size());
             f.samples[0].e_phi.resize(4 * f.theta.size());
         }),
         "g.txt: the grid has 4 phi; a full grid needs at least 8, every 45 degrees or closer"},
        {"theta short of 180", with([](far_field& f) { f.theta.back() = 179; }),
         "g.txt: the grid covers theta 0 to 179 degrees; feedeff needs 0 to 180"},
        {"theta falling", with([](far_field& f) { f.theta[2] = 1; }),
         "g.txt: the grid's theta do not rise within 0 to 180 degrees"},
        {"values missing", with([](far_field& f) { f.samples[0].e_phi.pop_back(); }),
         "g.txt: the field holds 1332 and 1331 values for a grid of 1332 points"},
        {"not a number", with([&](far_field& f) { f.samples[0].e_theta[40] = {nan, 0}; }),
         "g.txt: a field value is out of range"},
        {"infinite", with([&](far_field& f) { f.samples[0].e_phi[7] = {0, HUGE_VAL}; }),
         "g.txt: a field value is out of range"},
        {"no field", with([](far_field& f) {
             for (cplx& v : f.samples[0].e_theta)
                 v = 0;
             for (cplx& v : f.samples[0].e_phi)
                 v = 0;
         }),
         "g.txt: the field is zero everywhere"},
        {"no sample", with([](far_field& f) { f.samples.clear(); }),
         "g.txt: there is no field sample 1"},
    };
    for (const auto& c : cases) {
        try {
            grid_feed(c.field, 0, polarisation::x);
            ADD_FAILURE() << c.what << ": no refusal";
        } catch (const feed_error& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
    }
    // Huge but finite values are scaled, not overflowed.
    far_field huge = good;
    for (cplx& v : huge.samples[0].e_theta)
        v *= 1e300;
    for (cplx& v : huge.samples[0].e_phi)
        v *= 1e300;
    efficiency_row big = efficiency_at(grid_feed(huge, 0, polarisation::x), 60, {});
    efficiency_row plain = efficiency_at(grid_feed(good, 0, polarisation::x), 60, {});
    EXPECT_NEAR(big.aperture, plain.aperture, 1e-12);
}

namespace {

std::vector<std::string> csv_fields(const std::string& line)
{
    std::vector<std::string> f;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, ','))
        f.push_back(part);
    if (!line.empty() && line.back() == ',')
        f.push_back("");
    return f;
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The feed of ThirdOrderModeAgainstItsClosedForms turned by 90 degrees
// and fed as right-hand circular, or as it is: lines of a plain grid.
std::string m3_grid(bool circular)
{
    const double n = 4, c = 0.3;
    std::ostringstream out;
    out.precision(17);
    out << "# theta phi |E_theta| phase |E_phi| phase\n";
    for (int p = 0; p < 360; p += 10)
        for (int t = 0; t <= 180; t += 2) {
            double th = t * rad, phi = p * rad;
            auto field = [&](double f) {
                double A = std::pow(std::cos(th / 2), n), C = c * std::sin(th) * A;
                return std::pair<double, double>{A * std::cos(f) + C * std::cos(3 * f),
                                                 -A * std::sin(f) - C * std::sin(3 * f)};
            };
            auto x = field(phi);
            cplx et = x.first, ep = x.second;
            if (circular) {  // x - j y, y the x feed turned by 90 degrees
                auto y = field(phi - pi / 2);
                et = std::sqrt(0.5) * (et - cplx(0, 1) * y.first);
                ep = std::sqrt(0.5) * (ep - cplx(0, 1) * y.second);
            }
            out << t << ' ' << p << ' ' << std::abs(et) << ' ' << std::arg(et) / rad << ' '
                << std::abs(ep) << ' ' << std::arg(ep) / rad << '\n';
        }
    return out.str();
}

}  // namespace

// The third-order feed as a plain grid through feedeff: its e_pol and BOR1
// content those of the closed forms; the circular one taken as right hand
// with the same figures, its left hand refused.
TEST(FullGridRun, PlainGridsOfAThirdOrderFeed)
{
    const double n = 4, c = 0.3;
    const std::string dir = make_scratch_dir();
    write_file(dir + "/m3.txt", m3_grid(false));
    write_file(dir + "/m3cp.txt", m3_grid(true));
    const double whole = power_integral(n, pi) + c * c * m3_power_integral(n, pi);
    for (const char* file : {"m3.txt", "m3cp.txt"}) {
        SCOPED_TRACE(file);
        run_result r = run_feedeff({"--format", "csv", "--fd", "0.3,0.4,0.5", file}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream lines(r.out);
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            std::vector<std::string> f = csv_fields(line);
            ASSERT_EQ(f.size(), 16u) << line;
            const double t0 = std::stod(f[0]) * rad;
            const double in_a = power_integral(n, t0), in_c = c * c * m3_power_integral(n, t0);
            EXPECT_NEAR(std::stod(f[6]), in_a / (in_a + in_c), 2e-6) << line;
            EXPECT_NEAR(std::stod(f[13]), power_integral(n, pi) / whole, 2e-6) << line;
        }
        run_result t = run_feedeff({"--fd", "0.4", file}, dir);
        EXPECT_EQ(t.out.substr(0, t.out.find(" (")),
                  std::string("plain grid, full grid, polarisation ") +
                      (file == std::string("m3.txt") ? "x" : "rhcp"));
    }
    run_result j = run_feedeff({"--format", "json", "--fd", "0.4", "m3cp.txt"}, dir);
    ASSERT_EQ(j.status, 0) << j.err;
    const std::string bor1 = csv_fields(split_lines(run_feedeff({"--format", "csv", "--fd", "0.4",
                                                                 "m3cp.txt"},
                                                                dir)
                                                        .out)[1])[13];
    EXPECT_NE(j.out.find("\"polarization\": \"rhcp\",\n"), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("\"input\": \"plain grid\",\n    \"full_grid\": true,\n    "
                         "\"polarization_auto\": true,\n    \"bor1\": " +
                         bor1.substr(0, bor1.find_last_not_of('0') + 1) + "\n"),
              std::string::npos)
        << j.out;
    run_result l = run_feedeff({"--pol", "lhcp", "m3cp.txt"}, dir);
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.out, "");
    EXPECT_EQ(l.err, "feedeff: m3cp.txt: --pol lhcp: the feed's co-polar field in lhcp on the "
                     "axis is far below its field in rhcp; --pol rhcp fits this feed\n");
}
