#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "feedeff/efficiency.h"
#include "model/constants.h"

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

samples sample(const field_fn& A, const field_fn& B, double lo, double hi)
{
    const int n = 20000;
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

direct_row direct(const field_fn& A, const field_fn& B, double theta0, double theta_b, double z)
{
    auto both = [](double t, cplx a, cplx b) { return (std::norm(a) + std::norm(b)) * std::sin(t); };
    auto co_pow = [](double t, cplx a, cplx b) { return std::norm(0.5 * (a + b)) * std::sin(t); };
    auto xp_pow = [](double t, cplx a, cplx b) { return std::norm(0.5 * (a - b)) * std::sin(t); };
    auto co_mag = [](double t, cplx a, cplx b) { return std::abs(0.5 * (a + b)) * std::tan(t / 2); };
    auto co_about_z = [z](double t, cplx a, cplx b) {
        return 0.5 * (a + b) * std::polar(1.0, -2 * pi_ * z * (1 - std::cos(t))) * std::tan(t / 2);
    };
    samples all = sample(A, B, 0, pi_);
    samples inside = sample(A, B, 0, theta0);
    double cot2 = 1 / std::pow(std::tan(theta0 / 2), 2);
    double total = simpson<double>(all, both);
    double cp = simpson<double>(inside, co_pow);
    double xpp = simpson<double>(inside, xp_pow);
    double mag = simpson<double>(inside, co_mag);
    cplx whole = simpson<cplx>(inside, co_about_z);
    cplx open = theta_b > 0 ? simpson<cplx>(sample(A, B, theta_b, theta0), co_about_z) : whole;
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
        for (double q : {2.0, 4.0, 6.0, 8.0, 12.0, 16.0, 20.0}) {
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
                if (q <= 4) {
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
