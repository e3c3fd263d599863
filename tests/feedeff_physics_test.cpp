#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "reflector/efficiency.h"
#include "model/constants.h"
#include "run_program.h"

namespace {

using field_fn = std::function<std::complex<double>(double)>;  // of theta, radians

const double pi_ = 3.14159265358979323846;
double rad(double deg) { return deg * pi_ / 180; }

// A cut sampled every step degrees from 0 to 180 degrees, its phase
// unwrapped as the readers leave it.
plane_cut sampled_cut(const field_fn& field, double step, const std::string& name = "E.txt")
{
    plane_cut cut;
    cut.source = name;
    int count = static_cast<int>(std::lround(180 / step));
    for (int i = 0; i <= count; ++i) {
        double deg = i * step;
        std::complex<double> v = field(rad(deg));
        cut.angle.push_back(deg);
        cut.db.push_back(std::abs(v) > 0 ? -20 * std::log10(std::abs(v)) : 1e4);
        double phase = std::arg(v) * 180 / pi_;
        if (i > 0)
            phase += 360 * std::round((cut.phase.back() - phase) / 360);
        cut.phase.push_back(phase);
    }
    return cut;
}

field_fn cos_power(double q)  // power cos^q up to 90 degrees, zero beyond
{
    return [q](double t) { return std::complex<double>(t < pi_ / 2 ? std::pow(std::cos(t), q / 2) : 0.0); };
}

// Both fields at the 20001 points of a composite Simpson rule over [lo, hi].
struct samples {
    double lo, h;
    std::vector<std::complex<double>> a, b;
};

samples sample_fields(const field_fn& A, const field_fn& B, double lo, double hi, int n = 20000)
{
    samples s{lo, (hi - lo) / n, {}, {}};
    for (int i = 0; i <= n; ++i) {
        s.a.push_back(A(lo + i * s.h));
        s.b.push_back(B(lo + i * s.h));
    }
    return s;
}

// Composite Simpson of f(theta, A, B) over the samples.
template <typename T, typename F>
T simpson(const samples& s, F f)
{
    const std::size_t n = s.a.size() - 1;
    T sum = 0.0;
    for (std::size_t i = 0; i <= n; ++i) {
        double w = i == 0 || i == n ? 1 : i % 2 ? 4 : 2;
        sum += w * f(s.lo + static_cast<double>(i) * s.h, s.a[i], s.b[i]);
    }
    return sum * (s.h / 3);
}

// The efficiencies by the formulas, integrated finely on the analytic feed.
struct direct_row {
    double spillover, polarization, taper, phase, blockage, aperture;
};

using cplx = std::complex<double>;

direct_row direct(const field_fn& A, const field_fn& B, double theta0, double theta_b, double z,
                  int steps = 20000)
{
    auto both = [](double t, cplx a, cplx b) { return (std::norm(a) + std::norm(b)) * std::sin(t); };
    auto co_pow = [](double t, cplx a, cplx b) { return std::norm(0.5 * (a + b)) * std::sin(t); };
    auto xp_pow = [](double t, cplx a, cplx b) { return std::norm(0.5 * (a - b)) * std::sin(t); };
    auto co_mag = [](double t, cplx a, cplx b) { return std::abs(0.5 * (a + b)) * std::tan(t / 2); };
    auto co_about_z = [z](double t, cplx a, cplx b) {
        return 0.5 * (a + b) * std::polar(1.0, -2 * pi_ * z * (1 - std::cos(t))) * std::tan(t / 2);
    };
    samples all = sample_fields(A, B, 0, pi_);
    samples inside = sample_fields(A, B, 0, theta0, steps);
    double cot2 = 1 / std::pow(std::tan(theta0 / 2), 2);
    double total = simpson<double>(all, both);
    double cp = simpson<double>(inside, co_pow);
    double xpp = simpson<double>(inside, xp_pow);
    double mag = simpson<double>(inside, co_mag);
    cplx whole = simpson<cplx>(inside, co_about_z);
    cplx open = theta_b > 0 ? simpson<cplx>(sample_fields(A, B, theta_b, theta0, steps), co_about_z) : whole;
    direct_row r;
    r.spillover = simpson<double>(inside, both) / total;
    r.polarization = cp / (cp + xpp);
    r.taper = 2 * cot2 * mag * mag / cp;
    r.phase = std::norm(whole) / (mag * mag);
    r.blockage = std::norm(open) / std::norm(whole);
    r.aperture = 2 * cot2 * std::norm(open) / (total / 2);
    return r;
}

// The analytic fields themselves on feedeff's grid, without the cuts'
// sampling and spline.
feed_fields grid_feed(const field_fn& A, const field_fn& B, int steps = fine_steps)
{
    feed_fields feed;
    for (int i = 0; i <= steps; ++i) {
        double t = pi_ * i / steps;
        feed.theta.push_back(t);
        feed.A.push_back(A(t));
        feed.B.push_back(B(t));
    }
    add_grid_factors(feed);
    return feed;
}

feed_fields cut_feed(const field_fn& A, const field_fn& B, double step)
{
    return resample_feed(sampled_cut(A, step, "E.txt"), sampled_cut(B, step, "H.txt"));
}

// Where the closed forms are checked: on feedeff's grid itself only the
// quadrature errs, as h^4 f''''/180 on its 1/4-degree steps, 2e-9 for the
// narrowest feed, cos^20; on cuts sampled every degree the spline's error
// adds, largest for q = 2, whose field cos(theta) breaks off with a kink
// at 90 degrees: 5e-5 there, within the 0.01 percentage point feedeff
// answers for on such cuts.
struct feed_source {
    const char* name;
    std::function<feed_fields(const field_fn&, const field_fn&)> make;
    double tol;
};

const feed_source sources[] = {
    {"fine grid", [](const field_fn& a, const field_fn& b) { return grid_feed(a, b); }, 1e-8},
    {"1-degree cuts", [](const field_fn& a, const field_fn& b) { return cut_feed(a, b, 1.0); }, 1e-4},
};

const double default_angles[] = {20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90};

}  // namespace

// cos^q power patterns, the same in both planes and zero beyond 90 degrees.
TEST(FeedeffPhysics, CosinePowerClosedForms)
{
    for (const feed_source& src : sources) {
        for (int power = 2; power <= 20; ++power) {
            const double q = power;
            feed_fields feed = src.make(cos_power(q), cos_power(q));
            for (double deg : {20.0, 37.5, 55.0, 70.0, 83.3, 90.0}) {
                SCOPED_TRACE(std::string(src.name) + ", q " + std::to_string(q) +
                             ", half-angle " + std::to_string(deg));
                efficiency_row row = efficiency_at(feed, deg, {});
                double t0 = rad(deg);
                EXPECT_NEAR(row.spillover, 1 - std::pow(std::cos(t0), q + 1), src.tol);
                EXPECT_EQ(row.polarization, 1.0);
                EXPECT_NEAR(row.phase, 1.0, 1e-12);
                EXPECT_NEAR(row.phase_center, 0.0, 1e-6);
                EXPECT_FALSE(row.cross_pol_db.has_value());
                double s = std::sin(t0 / 2);
                double lc = std::log(std::cos(t0 / 2));
                double cot2 = 1 / std::pow(std::tan(t0 / 2), 2);
                double expected = q == 2   ? 24 * std::pow(s * s + lc, 2) * cot2
                                  : q == 4 ? 40 * std::pow(std::pow(s, 4) + lc, 2) * cot2
                                           : NAN;
                if (power == 2 || power == 4) {
                    EXPECT_NEAR(row.spillover * row.taper, expected, src.tol);
                }
            }
        }
    }
}

namespace {

// The ideal feed, field sec^2(theta/2), out to 120 degrees.
std::complex<double> ideal(double t)
{
    return t <= rad(120) ? 1 / std::pow(std::cos(t / 2), 2) : 0.0;
}

}  // namespace

// The ideal feed illuminates the aperture uniformly: no taper loss, and a
// feed of diameter Df shadows the fraction (Df/D)^2 of the aperture field.
TEST(FeedeffPhysics, UniformApertureTaperAndBlockage)
{
    for (const feed_source& src : sources) {
        feed_fields feed = src.make(ideal, ideal);
        for (double deg : {30.0, 47.3, 60.0, 90.0}) {
            for (double df : {0.0, 1.0, 2.5, 4.0}) {
                SCOPED_TRACE(std::string(src.name) + ", half-angle " + std::to_string(deg) +
                             ", feed " + std::to_string(df));
                dish_setup dish;
                dish.dish = 10.0;
                if (df > 0)
                    dish.feed_dia = df;
                efficiency_row row = efficiency_at(feed, deg, dish);
                EXPECT_NEAR(row.taper, 1.0, src.tol);
                double open = 1 - (df / 10) * (df / 10);
                EXPECT_NEAR(row.blockage, open * open, src.tol);
            }
        }
    }
}

// The phase 360 d (1 - cos theta) degrees of a feed whose phase centre is
// d wavelengths toward the dish.
TEST(FeedeffPhysics, QuadraticPhaseHasItsCentreAtD)
{
    for (const feed_source& src : sources) {
        for (double d : {0.1, 0.25, 0.5}) {
            auto field = [d](double t) {
                return std::polar(std::pow(std::cos(t / 2), 12), 2 * pi_ * d * (1 - std::cos(t)));
            };
            feed_fields feed = src.make(field, field);
            for (double deg : default_angles) {
                SCOPED_TRACE(std::string(src.name) + ", d " + std::to_string(d) +
                             ", half-angle " + std::to_string(deg));
                efficiency_row row = efficiency_at(feed, deg, {});
                EXPECT_NEAR(row.phase_center, d, 0.001);
                EXPECT_GT(row.phase, 0.99999);
            }
        }
    }
}

namespace {

struct analytic_feed {
    const char* name;
    field_fn A;
    field_fn B;
};

const analytic_feed feeds[] = {
    {"unequal beamwidths",
     [](double t) { return std::polar(std::pow(std::cos(t / 2), 10), 2 * pi_ * 0.2 * (1 - std::cos(t))); },
     [](double t) { return std::polar(std::pow(std::cos(t / 2), 16), 2 * pi_ * 0.2 * (1 - std::cos(t))); }},
    {"shoulder and split phase centres",
     [](double t) {
         return std::polar(std::pow(std::cos(t / 2), 10) * (1 + 0.3 * std::pow(std::sin(t), 2)),
                           2 * pi_ * 0.3 * (1 - std::cos(t)) + 0.4 * std::pow(std::sin(t), 2));
     },
     [](double t) { return std::polar(std::pow(std::cos(t / 2), 14), 2 * pi_ * 0.15 * (1 - std::cos(t))); }},
    {"nulls and a back lobe",
     [](double t) {
         return std::pow(std::cos(t / 2), 4) * std::cos(1.7 * t) * std::polar(1.0, -2 * pi_ * 0.1 * (1 - std::cos(t)));
     },
     [](double t) { return std::pow(std::cos(t / 2), 6) * (std::cos(1.3 * t) + 0.1) + 0.0; }},
};

// Fine direct integrations of the formulas at feedeff's own phase centre,
// and the centre itself: the vertex of the parabola through the direct
// phase efficiency 0.01 wavelength either side of it.
void expect_direct(const feed_fields& feed, const analytic_feed& f, double deg, double tol)
{
    dish_setup dish;
    dish.dish = 20.0;
    dish.feed_dia = 2.0;
    efficiency_row row = efficiency_at(feed, deg, dish);
    double t0 = rad(deg);
    double tb = 2 * std::atan(2.0 / (4 * 20.0 * f_over_d_of(deg)));
    direct_row d = direct(f.A, f.B, t0, tb, row.phase_center);
    EXPECT_NEAR(row.spillover, d.spillover, tol);
    EXPECT_NEAR(row.polarization, d.polarization, tol);
    EXPECT_NEAR(row.taper, d.taper, tol);
    EXPECT_NEAR(row.phase, d.phase, tol);
    EXPECT_NEAR(row.blockage, d.blockage, tol);
    EXPECT_NEAR(row.aperture, d.aperture, tol);
    EXPECT_NEAR(row.aperture,
                row.spillover * row.polarization * row.taper * row.phase * row.blockage, 1e-12);
    ASSERT_TRUE(row.gain_dbi.has_value());
    EXPECT_NEAR(*row.gain_dbi, 10 * std::log10(d.aperture * std::pow(pi_ * 20, 2)), 10 * tol);

    const double dz = 0.01;
    double below = direct(f.A, f.B, t0, 0, row.phase_center - dz).phase;
    double above = direct(f.A, f.B, t0, 0, row.phase_center + dz).phase;
    double vertex = row.phase_center + dz * (below - above) / (2 * (below - 2 * d.phase + above));
    EXPECT_NEAR(row.phase_center, vertex, 0.001);
}

}  // namespace

// Against fine direct integrations of the analytic feeds: within 0.01
// percentage point on cuts sampled every degree, 0.15 on cuts every 5.
TEST(FeedeffPhysics, AgreesWithDirectIntegration)
{
    struct sampling {
        double step;
        double tol;
    };
    for (sampling s : {sampling{1.0, 1e-4}, sampling{5.0, 1.5e-3}}) {
        for (const analytic_feed& f : feeds) {
            feed_fields feed = cut_feed(f.A, f.B, s.step);
            for (double deg : {20.0, 35.0, 50.0, 62.5, 75.0, 90.0}) {
                SCOPED_TRACE(std::string(f.name) + ", step " + std::to_string(s.step) +
                             ", half-angle " + std::to_string(deg));
                expect_direct(feed, f, deg, s.tol);
            }
        }
    }
}

// Unequal E- and H-plane beamwidths put power into the cross-polar field;
// its peak within the half-angle, against the co-polar peak of the whole
// pattern, and each plane's level at the rim with the path loss, from the
// analytic fields sampled every 0.001 degree.
TEST(FeedeffPhysics, CrossPolarLossAndRimLevels)
{
    const analytic_feed& f = feeds[0];
    feed_fields feed = cut_feed(f.A, f.B, 1.0);
    double co_peak = 0;
    for (int i = 0; i <= 180000; ++i)
        co_peak = std::fmax(co_peak, std::abs(0.5 * (f.A(rad(i * 0.001)) + f.B(rad(i * 0.001)))));
    for (double deg : {30.0, 52.5, 70.0, 90.0}) {
        SCOPED_TRACE("half-angle " + std::to_string(deg));
        efficiency_row row = efficiency_at(feed, deg, {});
        double t0 = rad(deg);
        direct_row d = direct(f.A, f.B, t0, 0, row.phase_center);
        EXPECT_LT(row.polarization, 0.999);
        EXPECT_NEAR(row.polarization, d.polarization, 1e-6);
        double xp_peak = 0;
        for (int i = 0; i <= std::lround(deg * 1000); ++i)
            xp_peak = std::fmax(xp_peak, std::abs(0.5 * (f.A(rad(i * 0.001)) - f.B(rad(i * 0.001)))));
        ASSERT_TRUE(row.cross_pol_db.has_value());
        EXPECT_NEAR(*row.cross_pol_db, 20 * std::log10(xp_peak / co_peak), 0.01);
        double path = 20 * std::log10((1 + std::cos(t0)) / 2);
        EXPECT_NEAR(row.edge_e_db, 20 * std::log10(std::abs(f.A(t0))) + path, 0.01);
        EXPECT_NEAR(row.edge_h_db, 20 * std::log10(std::abs(f.B(t0))) + path, 0.01);
    }
}

// With a fixed feed position the row is taken there, and the aperture
// against position passes through the rows' values.
TEST(FeedeffPhysics, FixedPositionAndPositionCurve)
{
    const analytic_feed& f = feeds[1];
    feed_fields feed = cut_feed(f.A, f.B, 1.0);
    dish_setup dish;
    dish.dish = 20.0;
    dish.feed_dia = 2.0;
    efficiency_row best = efficiency_at(feed, 65.0, dish);
    std::vector<double> z;
    for (int i = 0; i <= 100; ++i)
        z.push_back(best.phase_center + 0.02 * (i - 50));
    z.push_back(-0.9);  // not evenly spaced: worked out afresh
    std::vector<double> curve = aperture_against_position(feed, 65.0, dish, z);
    ASSERT_EQ(curve.size(), z.size());
    for (std::size_t i : {0, 17, 50, 100, 101}) {
        SCOPED_TRACE("position " + std::to_string(z[i]));
        dish_setup fixed = dish;
        fixed.shift = z[i];
        efficiency_row row = efficiency_at(feed, 65.0, fixed);
        EXPECT_EQ(row.phase_center, z[i]);
        EXPECT_NEAR(curve[i], row.aperture, 1e-12);
        EXPECT_NEAR(row.aperture, direct(f.A, f.B, rad(65), 2 * std::atan(2.0 / (80 * row.f_over_d)), z[i]).aperture, 1e-4);
        EXPECT_EQ(row.spillover, best.spillover);
        EXPECT_EQ(row.taper, best.taper);
    }
    // The phase factor, not the aperture efficiency, is best at the centre.
    dish_setup off = dish;
    off.shift = best.phase_center + 0.01;
    EXPECT_LT(efficiency_at(feed, 65.0, off).phase, best.phase);
    off.shift = best.phase_center - 0.01;
    EXPECT_LT(efficiency_at(feed, 65.0, off).phase, best.phase);
}

TEST(FeedeffPhysics, RowChoiceAndFocalRatio)
{
    struct fd_case {
        double half_angle;
        double f_over_d;
    };
    for (fd_case c : {fd_case{90, 0.25}, fd_case{2 * std::atan(1 / 1.6) * 180 / pi_, 0.4},
                      fd_case{20, 1.4178}, fd_case{179, 0.00218}}) {
        EXPECT_NEAR(f_over_d_of(c.half_angle), c.f_over_d, 5e-5);
        EXPECT_NEAR(half_angle_of(f_over_d_of(c.half_angle)), c.half_angle, 1e-10);
    }
    std::vector<efficiency_row> rows(4);
    const double apertures[] = {0.5, 0.71, 0.6, 0.71};
    for (int i = 0; i < 4; ++i)
        rows[i].aperture = apertures[i];
    EXPECT_EQ(best_row(rows), 1u);
    EXPECT_THROW(best_row({}), feed_error);
}

namespace {

// A pattern file of talveros' grammar, one data line every degree.
std::string pattern_file(const field_fn& field)
{
    plane_cut cut = sampled_cut(field, 1.0);
    std::string text = "generated feed\n";
    char line[96];
    for (std::size_t i = 0; i < cut.angle.size(); ++i) {
        std::snprintf(line, sizeof line, "%g %.9f %.9f\n", cut.angle[i], cut.db[i], cut.phase[i]);
        text += line;
    }
    return text;
}

struct classic_row {
    double half_angle, illum, spillover;  // percent
};

// The Illum and Spillover columns of talveros' efficiency table.
std::vector<classic_row> classic_table(const std::string& console)
{
    std::vector<classic_row> rows;
    std::istringstream in(console.substr(console.find(" Angle            Illum")));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double half, fd, edge, total, illum, spill;
        std::string db;
        char pct;
        if (fields >> half >> fd >> edge >> db >> total >> pct >> illum >> pct >> spill)
            rows.push_back({half, illum, spill});
    }
    return rows;
}

}  // namespace

// With the same field in both planes there is no cross-polar loss, and
// feedeff's spillover and taper are talveros' Spillover and Illum: its
// 1-degree midpoint sums of the resampled power err by less than 0.1
// percentage point on these smooth feeds.
TEST(FeedeffPhysics, SpilloverAndTaperAgreeWithTheClassicTable)
{
    const field_fn fields[] = {
        [](double t) { return std::pow(std::cos(t / 2), 12) + 0.003; },
        [](double t) {
            return std::polar(std::pow(std::cos(t / 2), 6) * (1 + 0.5 * std::pow(std::sin(t), 2)) + 0.01,
                              2 * pi_ * 0.3 * (1 - std::cos(t)));
        },
    };
    for (const field_fn& field : fields) {
        std::string dir = make_scratch_dir();
        write_file(dir + "/e.txt", pattern_file(field));
        run_result r = run_talveros({"e.txt", "e.txt", "out.eps"},
                                    "P\n10\n0\nE\nFeed\nN\n0\nQ\n", dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<classic_row> classic = classic_table(r.out);
        ASSERT_EQ(classic.size(), 15u) << r.out;
        feed_fields feed = cut_feed(field, field, 1.0);
        for (const classic_row& c : classic) {
            SCOPED_TRACE("half-angle " + std::to_string(c.half_angle));
            efficiency_row row = efficiency_at(feed, c.half_angle, {});
            EXPECT_NEAR(100 * row.spillover, c.spillover, 0.1);
            EXPECT_NEAR(100 * row.taper, c.illum, 0.1);
        }
    }
}

namespace {

plane_cut cut_of(const std::string& name, std::vector<double> angle, std::vector<double> db,
                 std::vector<double> phase)
{
    return plane_cut{name, std::move(angle), std::move(db), std::move(phase)};
}

std::string refusal(const std::function<void()>& run)
{
    try {
        run();
    } catch (const feed_error& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

TEST(FeedeffPhysics, RefusedCuts)
{
    const double inf = HUGE_VAL;
    const plane_cut good = sampled_cut(cos_power(8), 5.0, "H.txt");
    struct cut_case {
        plane_cut cut;
        const char* message;
    };
    const cut_case cases[] = {
        {cut_of("E.txt", {0, 90, 170}, {0, 3, 20}, {0, 0, 0}),
         "E.txt: the pattern covers 0 to 170 degrees; feedeff needs 0 to 180"},
        {cut_of("E.txt", {0.5, 90, 180}, {0, 3, 20}, {0, 0, 0}),
         "E.txt: the pattern covers 0.5 to 180 degrees; feedeff needs 0 to 180"},
        {cut_of("E.txt", {0, 90, 179.99999999}, {0, 3, 20}, {0, 0, 0}),
         "E.txt: the pattern covers 0 to 179.99999999 degrees; feedeff needs 0 to 180"},
        {cut_of("E.txt", {0}, {0}, {0}), "E.txt: the pattern has 1 data point; feedeff needs at least 2"},
        {cut_of("E.txt", {}, {}, {}), "E.txt: the pattern has 0 data points; feedeff needs at least 2"},
        {cut_of("E.txt", {0, 10, 10, 180}, {0, 1, 2, 3}, {0, 0, 0, 0}),
         "E.txt: the angles do not rise from 10 to 10 degrees"},
        {cut_of("E.txt", {0, NAN, 180}, {0, 1, 2}, {0, 0, 0}),
         "E.txt: the angle of data point 2 is out of range"},
        {cut_of("E.txt", {0, 10, 180}, {0, NAN, 2}, {0, 0, 0}),
         "E.txt: the level at 10 degrees is out of range"},
        {cut_of("E.txt", {0, 10, 180}, {0, -7000, 2}, {0, 0, 0}),
         "E.txt: the level at 10 degrees is out of range"},
        {cut_of("E.txt", {0, 10, 180}, {0, 1, 2}, {0, inf, 0}),
         "E.txt: the phase at 10 degrees is out of range"},
        {cut_of("E.txt", {0, 1e-300, 180}, {-6000, 0, -6000}, {0, 0, 0}),
         "E.txt: the pattern resamples to a value out of range at 0 degrees"},
        {cut_of("E.txt", {0, 180}, {0, 1}, {0}), "E.txt: the cut has 2 angles, 2 levels and 1 phases"},
    };
    for (const cut_case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(refusal([&] { resample_feed(c.cut, good); }), c.message);
    }
    plane_cut short_h = cut_of("H.txt", {0, 90, 175}, {0, 3, 20}, {0, 0, 0});
    EXPECT_EQ(refusal([&] { resample_feed(good, short_h); }),
              "H.txt: the pattern covers 0 to 175 degrees; feedeff needs 0 to 180");
}

TEST(FeedeffPhysics, RefusedRows)
{
    const feed_fields feed = cut_feed(cos_power(8), cos_power(8), 1.0);
    // Nothing within 30 degrees; the planes in opposite phase, whose sum is
    // left with rounding only; and (below) a feed shadowing all of the
    // field, which is zero beyond 90 degrees.
    const feed_fields hollow = cut_feed([](double t) { return t < rad(30) ? 0.0 : 1.0; },
                                        [](double t) { return t < rad(30) ? 0.0 : 1.0; }, 1.0);
    const feed_fields opposed = cut_feed(cos_power(8), [](double t) { return -cos_power(8)(t); }, 1.0);
    auto with = [](std::optional<double> d, std::optional<double> f, std::optional<double> z) {
        dish_setup s;
        s.dish = d;
        s.feed_dia = f;
        s.shift = z;
        return s;
    };
    struct row_case {
        const feed_fields* feed;
        double half_angle;
        dish_setup dish;
        const char* message;
    };
    const row_case cases[] = {
        {&feed, 0.5, {}, "the half-angle 0.5 degrees (f/D 57.2954) is outside 1 to 179 degrees (f/D 0.00218172 to 28.6472)"},
        {&feed, 179.5, {}, "the half-angle 179.5 degrees (f/D 0.00109084) is outside 1 to 179 degrees (f/D 0.00218172 to 28.6472)"},
        {&feed, NAN, {}, "the half-angle nan degrees (f/D nan) is outside 1 to 179 degrees (f/D 0.00218172 to 28.6472)"},
        {&hollow, 20, {}, "the co-polar field is zero within the half-angle 20 degrees"},
        {&opposed, 60, {}, "the co-polar field is zero within the half-angle 60 degrees"},
        {&feed, 60, with({}, 1.0, {}), "a feed diameter needs the dish diameter"},
        {&feed, 60, with(0.0, {}, {}), "the dish diameter 0 wavelengths is not a positive number"},
        {&feed, 60, with(HUGE_VAL, {}, {}), "the dish diameter inf wavelengths is not a positive number"},
        {&feed, 60, with(10.0, -1.0, {}), "the feed diameter -1 wavelengths is not a number of 0 or more"},
        {&feed, 60, with(10.0, 10.0, {}), "the feed diameter 10 wavelengths is not smaller than the dish diameter 10"},
        {&feed, 179, with(10.0, 9.99, {}), "the aperture efficiency at the half-angle 179 degrees is zero"},
        {&feed, 60, with({}, {}, 1000.5), "the feed position 1000.5 wavelengths is not within 1000 wavelengths of the reference point"},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(refusal([&] { efficiency_at(*c.feed, c.half_angle, c.dish); }), c.message);
    }
    EXPECT_EQ(refusal([&] { aperture_against_position(feed, 60, {}, {0.0, -1001.0}); }),
              "the feed position -1001 wavelengths is not within 1000 wavelengths of the reference point");
    // Just inside the limits, and the field just outside the hollow.
    EXPECT_EQ(refusal([&] { efficiency_at(feed, 1.0, with({}, {}, 1000.0)); }), "(accepted)");
    EXPECT_EQ(refusal([&] { efficiency_at(feed, 179.0, with(10.0, 0.01, -10.0)); }), "(accepted)");
    EXPECT_EQ(refusal([&] { efficiency_at(hollow, 40, {}); }), "(accepted)");
}

// The plot's patterns: the planes' levels as read, none below the floor,
// and a cliff's spline swinging below zero taken as no field.
TEST(FeedeffPhysics, PatternLevels)
{
    const analytic_feed& f = feeds[0];
    feed_fields feed = cut_feed(f.A, f.B, 1.0);
    pattern_levels p = levels_of(feed);
    ASSERT_EQ(p.e_plane.size(), static_cast<std::size_t>(fine_steps + 1));
    for (int deg : {0, 30, 77, 180}) {
        std::size_t i = deg * fine_steps / 180;
        double t = rad(deg);
        EXPECT_NEAR(p.e_plane[i], std::fmax(20 * std::log10(std::abs(f.A(t))), level_floor), 1e-6);
        EXPECT_NEAR(p.h_plane[i], std::fmax(20 * std::log10(std::abs(f.B(t))), level_floor), 1e-6);
        EXPECT_NEAR(p.co_polar[i], std::fmax(20 * std::log10(std::abs(0.5 * (f.A(t) + f.B(t)))), level_floor), 1e-6);
        EXPECT_NEAR(p.cross_polar[i], std::fmax(20 * std::log10(std::abs(0.5 * (f.A(t) - f.B(t)))), level_floor), 1e-6);
    }
    auto cliff = [](double t) { return t <= rad(30) ? 1.0 : 1e-5; };
    feed_fields steep = cut_feed(cliff, cliff, 1.0);
    pattern_levels q = levels_of(steep);
    int zeros = 0;
    for (std::size_t i = 0; i < q.e_plane.size(); ++i) {
        EXPECT_GE(q.e_plane[i], level_floor);
        EXPECT_EQ(q.cross_polar[i], level_floor);
        zeros += q.e_plane[i] == level_floor;
        EXPECT_GE(std::abs(steep.A[i]), 0.0);
    }
    EXPECT_GT(zeros, 0);
    EXPECT_FALSE(efficiency_at(steep, 60, {}).cross_pol_db.has_value());
}

// Far from the phase centre the phase about the feed position turns
// faster than feedeff's grid resolves. The direct integration takes
// 100000 steps, which the phase 1000 wavelengths away turns by 0.1 radian
// each: Simpson's (0.1)^4/180 on the root of the phase efficiency, below
// 1e-8 on these efficiencies of about 1e-5.
TEST(FeedeffPhysics, FarFeedPositions)
{
    const analytic_feed& f = feeds[1];
    feed_fields feed = cut_feed(f.A, f.B, 1.0);
    dish_setup dish;
    dish.dish = 20.0;
    dish.feed_dia = 2.0;
    for (double deg : {20.0, 90.0}) {
        double tb = 2 * std::atan(2.0 / (80 * f_over_d_of(deg)));
        std::vector<double> z = {-1000, -20, 6, 37, 999};
        std::vector<double> curve = aperture_against_position(feed, deg, dish, z);
        for (std::size_t i = 0; i < z.size(); ++i) {
            SCOPED_TRACE("half-angle " + std::to_string(deg) + ", position " + std::to_string(z[i]));
            dish_setup fixed = dish;
            fixed.shift = z[i];
            efficiency_row row = efficiency_at(feed, deg, fixed);
            direct_row d = direct(f.A, f.B, rad(deg), tb, z[i], 100000);
            EXPECT_NEAR(row.phase, d.phase, 1e-7);
            EXPECT_NEAR(row.aperture, d.aperture, 1e-7);
            EXPECT_NEAR(curve[i], d.aperture, 1e-7);
        }
    }
}

// A phase centre far from the reference point turns the phase by more
// than 90 degrees between points 5 degrees apart where the magnitude
// falls smoothly: no null, no sign change.
TEST(FeedeffPhysics, SteepPhaseIsNoNull)
{
    auto field = [](double t) {
        return std::polar(std::pow(std::cos(t / 2), 10), 2 * pi_ * 3.5 * (1 - std::cos(t)));
    };
    analytic_feed f{"steep", field, field};
    feed_fields feed = cut_feed(field, field, 5.0);
    for (double deg : {50.0, 90.0}) {
        SCOPED_TRACE("half-angle " + std::to_string(deg));
        expect_direct(feed, f, deg, 1.5e-3);
    }
}
