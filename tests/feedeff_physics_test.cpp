#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "feedeff/efficiency.h"

namespace {

using field_fn = std::function<std::complex<double>(double)>;  // of theta, radians

const double pi_ = 3.14159265358979323846;
double rad(double deg) { return deg * pi_ / 180; }

// A cut sampled every step degrees from 0 to 180 degrees.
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
        cut.phase.push_back(std::arg(v) * 180 / pi_);
    }
    return cut;
}

field_fn cos_power(double q)  // power cos^q up to 90 degrees, zero beyond
{
    return [q](double t) { return std::complex<double>(t < pi_ / 2 ? std::pow(std::cos(t), q / 2) : 0.0); };
}

// Composite Simpson with 20000 steps.
double simpson(const std::function<double(double)>& f, double a, double b)
{
    const int n = 20000;
    double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        sum += f(a + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

std::complex<double> simpson_c(const std::function<std::complex<double>(double)>& f, double a,
                               double b)
{
    return {simpson([&](double t) { return f(t).real(); }, a, b),
            simpson([&](double t) { return f(t).imag(); }, a, b)};
}

// The efficiencies by the formulas, integrated finely on the analytic feed.
struct direct_row {
    double spillover, polarization, taper, phase, blockage, aperture;
};

direct_row direct(const field_fn& A, const field_fn& B, double theta0, double theta_b, double z)
{
    auto co = [&](double t) { return 0.5 * (A(t) + B(t)); };
    auto xp = [&](double t) { return 0.5 * (A(t) - B(t)); };
    auto both = [&](double t) { return (std::norm(A(t)) + std::norm(B(t))) * std::sin(t); };
    auto co_pow = [&](double t) { return std::norm(co(t)) * std::sin(t); };
    auto xp_pow = [&](double t) { return std::norm(xp(t)) * std::sin(t); };
    auto co_mag = [&](double t) { return std::abs(co(t)) * std::tan(t / 2); };
    auto co_about_z = [&](double t) {
        return co(t) * std::polar(1.0, -2 * pi_ * z * (1 - std::cos(t))) * std::tan(t / 2);
    };
    double cot2 = 1 / std::pow(std::tan(theta0 / 2), 2);
    double total = simpson(both, 0, pi_);
    double within = simpson(both, 0, theta0);
    double cp = simpson(co_pow, 0, theta0);
    double xpp = simpson(xp_pow, 0, theta0);
    double mag = simpson(co_mag, 0, theta0);
    std::complex<double> whole = simpson_c(co_about_z, 0, theta0);
    std::complex<double> open = theta_b > 0 ? simpson_c(co_about_z, theta_b, theta0) : whole;
    direct_row r;
    r.spillover = within / total;
    r.polarization = cp / (cp + xpp);
    r.taper = 2 * cot2 * mag * mag / cp;
    r.phase = std::norm(whole) / (mag * mag);
    r.blockage = std::norm(open) / std::norm(whole);
    r.aperture = 2 * cot2 * std::norm(open) / (total / 2);
    return r;
}

// The analytic fields themselves on feedeff's grid, without the cuts'
// sampling and spline.
feed_fields grid_feed(const field_fn& A, const field_fn& B, int steps = 1440)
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

// Where the closed forms are checked: on the grid itself the quadrature
// alone errs (exact for cubics on 1/8-degree steps, below 1e-9); on cuts
// sampled every degree the spline's error adds, largest for q = 2, whose
// field cos(theta) breaks off with a kink at 90 degrees: there 5e-5,
// within the 0.01 percentage point feedeff answers for on such cuts.
struct feed_source {
    const char* name;
    std::function<feed_fields(const field_fn&, const field_fn&)> make;
    double tol;
};

const feed_source sources[] = {
    {"fine grid", [](const field_fn& a, const field_fn& b) { return grid_feed(a, b); }, 1e-9},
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
