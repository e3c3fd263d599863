// The dish as built: the legs' shadows against closed forms and a ray
// trace written here, Ruze's surface loss, the airmass and the sky seen
// through the atmosphere.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

#include "model/constants.h"
#include "reflector/as_built.h"
#include "reflector/efficiency.h"
#include "reflector/noise.h"

namespace {

const double pi_ = 3.14159265358979323846;
double rad(double deg) { return deg * pi_ / 180; }

using real_fn = std::function<double(double)>;  // of theta, radians

// A two-cut feed of real E- and H-plane fields on feedeff's fine grid.
feed_fields two_cut_feed(const real_fn& a, const real_fn& b)
{
    feed_fields f;
    for (int i = 0; i <= fine_steps; ++i) {
        const double t = pi_ * i / fine_steps;
        f.theta.push_back(t);
        f.A.push_back(a(t));
        f.B.push_back(b(t));
    }
    add_grid_factors(f);
    return f;
}

real_fn cos_power(double q)  // field cos^q theta up to 90 degrees, zero beyond
{
    return [q](double t) { return t < pi_ / 2 ? std::pow(std::cos(t), q) : 0.0; };
}

// Composite Simpson's rule over [lo, hi] in n (even) steps.
double simpson(const real_fn& f, double lo, double hi, int n)
{
    const double h = (hi - lo) / n;
    double s = f(lo) + f(hi);
    for (int i = 1; i < n; ++i)
        s += (i % 2 ? 4 : 2) * f(lo + i * h);
    return s * h / 3;
}

// A dish of 100 wavelengths at the half-angle, the feed at the
// reference point, with a feed disc of feed_dia and the legs given.
struct dish_case {
    double half_angle;
    strut_setup legs;
    double feed_dia;
};

dish_setup dish_of(const dish_case& c)
{
    dish_setup d;
    d.dish = 100.0;
    d.feed_dia = c.feed_dia;
    d.shift = 0.0;
    d.struts = c.legs;
    return d;
}

double strut_efficiency_of(const feed_fields& f, const dish_case& c)
{
    const efficiency_row row = efficiency_at(f, c.half_angle, dish_of(c));
    EXPECT_TRUE(row.struts.has_value());
    return row.struts.value_or(0);
}

// The test's own ray trace: the point p + s e, s in [0, s_max], meets the
// round cylinder of radius about the segment a..b, taken in the leg's own
// frame, where the leg runs along x from 0 to its length.
bool trace_hits(const double p[3], const double e[3], double s_max, const double a[3],
                const double b[3], double radius)
{
    double x[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double len = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    for (double& v : x)
        v /= len;
    // y: across in the leg's vertical plane (the legs lie in y = 0 of the dish).
    const double y[3] = {0, 1, 0};
    const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                         x[0] * y[1] - x[1] * y[0]};
    auto local = [&](const double v[3], double out[3], bool point) {
        const double w[3] = {v[0] - (point ? a[0] : 0), v[1] - (point ? a[1] : 0),
                             v[2] - (point ? a[2] : 0)};
        out[0] = w[0] * x[0] + w[1] * x[1] + w[2] * x[2];
        out[1] = w[0] * y[0] + w[1] * y[1] + w[2] * y[2];
        out[2] = w[0] * z[0] + w[1] * z[1] + w[2] * z[2];
    };
    double q[3], d[3];
    local(p, q, true);
    local(e, d, false);
    // The circle y^2 + z^2 <= radius^2 in s, then 0 <= x <= len.
    const double qa = d[1] * d[1] + d[2] * d[2];
    const double qb = 2 * (q[1] * d[1] + q[2] * d[2]);
    const double qc = q[1] * q[1] + q[2] * q[2] - radius * radius;
    double lo = 0, hi = s_max;
    if (qa < 1e-300) {
        if (qc > 0)
            return false;
    } else {
        const double disc = qb * qb - 4 * qa * qc;
        if (disc < 0)
            return false;
        lo = std::max(lo, (-qb - std::sqrt(disc)) / (2 * qa));
        hi = std::min(hi, (-qb + std::sqrt(disc)) / (2 * qa));
    }
    if (std::fabs(d[0]) < 1e-300)
        return lo <= hi && q[0] >= 0 && q[0] <= len;
    const double s1 = -q[0] / d[0], s2 = (len - q[0]) / d[0];
    lo = std::max(lo, std::min(s1, s2));
    hi = std::min(hi, std::max(s1, s2));
    return lo <= hi;
}

// The dish point at theta, psi from the leg's plane, in the shadow of one
// leg of the setup, by the test's trace of both rays.
bool traced_shadow(const strut_setup& s, double focal, double theta, double psi)
{
    const double a[3] = {s.hub_radius, 0, focal};
    const double b[3] = {s.foot_radius, 0, s.foot_radius * s.foot_radius / (4 * focal)};
    const double r = 2 * focal / (1 + std::cos(theta));
    const double e[3] = {std::sin(theta) * std::cos(psi), std::sin(theta) * std::sin(psi),
                         -std::cos(theta)};
    const double focus[3] = {0, 0, focal};
    const double q[3] = {r * e[0], r * e[1], focal + r * e[2]};
    const double up[3] = {0, 0, 1};
    return trace_hits(focus, e, r, a, b, s.width / 2) ||
           trace_hits(q, up, 1e9, a, b, s.width / 2);
}

// e_struts by the test's own integration: the co-polar aperture field
// A cos^2 phi + B sin^2 phi over the aperture outside the feed's disc,
// in tan(theta / 2) dtheta dphi, against the same with the traced
// shadows of every leg taken out, each ring's shadow sampled in phi.
double traced_strut_efficiency(const real_fn& A, const real_fn& B, const dish_case& c)
{
    const double dish = 100.0;
    const double theta0 = rad(c.half_angle);
    const double focal = dish / (4 * std::tan(theta0 / 2));
    const double theta_b = 2 * std::atan(c.feed_dia / (4 * focal));
    const strut_setup& s = c.legs;
    const double window = 0.25;  // radians of phi each side of a leg searched
    const int phi_steps = 2000;
    auto ring = [&](double t) {
        double open = 2 * pi_ * (A(t) + B(t)) / 2;
        double shadow = 0;
        const double dphi = 2 * window / phi_steps;
        for (int k = 0; k < phi_steps; ++k) {
            const double psi = -window + (k + 0.5) * dphi;
            if (!traced_shadow(s, focal, t, psi))
                continue;
            for (int n = 0; n < s.count; ++n) {
                const double phi = rad(s.phi_deg) + 2 * pi_ * n / s.count + psi;
                shadow += (A(t) * std::cos(phi) * std::cos(phi) +
                           B(t) * std::sin(phi) * std::sin(phi)) * dphi;
            }
        }
        return std::tan(t / 2) * std::complex<double>(open, shadow);
    };
    const int n = 1000;
    double whole = 0, lost = 0;
    const double h = (theta0 - theta_b) / n;
    for (int i = 0; i <= n; ++i) {
        const double w = (i == 0 || i == n ? 1 : (i % 2 ? 4 : 2)) * h / 3;
        const std::complex<double> v = ring(theta_b + i * h);
        whole += w * v.real();
        lost += w * v.imag();
    }
    return (whole - lost) * (whole - lost) / (whole * whole);
}

TEST(Struts, IsotropicFeedWithLegsToTheRimLosesTheClosedFormStrips)
{
    // An isotropic feed's aperture field falls as 1/r, r = f + rho^2 / 4f:
    // over the aperture outside the feed's disc its integral is
    // 4 pi f ln((4f^2 + R^2) / (4f^2 + h^2)); over one leg's strip,
    // |y| <= W/2 from x = h to the rim, the x integral is closed and the
    // y integral Simpson's.
    const feed_fields feed = two_cut_feed([](double) { return 1.0; }, [](double) { return 1.0; });
    struct leg_case {
        double half_angle;
        int count;
        double width;
        double hub;
    } cases[] = {{64.0, 4, 0.8, 3.5}, {64.0, 3, 0.4, 2.0}, {80.0, 4, 1.2, 5.0}, {50.0, 1, 0.8, 3.5}};
    for (const leg_case& lc : cases) {
        SCOPED_TRACE(testing::Message() << lc.count << " legs of " << lc.width << " wl at "
                                        << lc.half_angle << " deg");
        const double dish = 100.0, big_r = dish / 2;
        const double f = dish / (4 * std::tan(rad(lc.half_angle) / 2));
        const double h = lc.hub, w = lc.width;
        const double whole = 4 * pi_ * f * std::log((4 * f * f + big_r * big_r) / (4 * f * f + h * h));
        const double strip = simpson(
            [&](double y) {
                const double k = std::sqrt(4 * f * f + y * y);
                return 4 * f / k *
                       (std::atan(std::sqrt(big_r * big_r - y * y) / k) - std::atan(h / k));
            },
            -w / 2, w / 2, 200);
        const double expected = std::pow(1 - lc.count * strip / whole, 2);
        dish_case c{lc.half_angle, {lc.count, w, big_r, h, 0.0}, 2 * h};
        EXPECT_NEAR(strut_efficiency_of(feed, c), expected, 1e-4);
    }
}

TEST(Struts, LegsInTheEPlaneAndInTheHPlaneOfUnequalPlanesDiffer)
{
    // The E-plane field stronger off the axis than the H-plane's: a leg
    // along the E-plane shadows more of the field than one along the H-plane.
    const real_fn e = cos_power(0.5), hpl = cos_power(2.0);
    const feed_fields feed = two_cut_feed(e, hpl);
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        const dish_case in_e{64.0, {count, 0.8, 50.0, 3.5, 0.0}, 7.0};
        const dish_case in_h{64.0, {count, 0.8, 50.0, 3.5, 90.0}, 7.0};
        const double along_e = strut_efficiency_of(feed, in_e);
        const double along_h = strut_efficiency_of(feed, in_h);
        EXPECT_LT(along_e, along_h - 1e-3);
        EXPECT_NEAR(along_e, traced_strut_efficiency(e, hpl, in_e), 1e-4);
        EXPECT_NEAR(along_h, traced_strut_efficiency(e, hpl, in_h), 1e-4);
    }
}

TEST(Struts, ThreeOrMoreEvenlySpacedLegsOfATwoCutFeedBlockAlikeAtAnyAzimuth)
{
    const feed_fields feed = two_cut_feed(cos_power(0.5), cos_power(2.0));
    for (int count : {3, 4, 6}) {
        SCOPED_TRACE(count);
        const double at_zero = strut_efficiency_of(feed, {64.0, {count, 0.8, 50.0, 3.5, 0.0}, 7.0});
        for (double phi : {17.0, 45.0, 90.0})
            EXPECT_NEAR(strut_efficiency_of(feed, {64.0, {count, 0.8, 50.0, 3.5, phi}, 7.0}),
                        at_zero, 1e-12);
    }
}

TEST(Struts, LegsAttachedInsideTheRimMatchTheTracedShadow)
{
    // Legs to 0.7 of the rim shadow the dish between their foot and the
    // rim by the spherical wave as well.
    const real_fn e = cos_power(0.5), hpl = cos_power(2.0);
    const feed_fields feed = two_cut_feed(e, hpl);
    const dish_case cases[] = {{64.0, {4, 0.8, 35.0, 3.5, 0.0}, 7.0},
                               {64.0, {1, 0.8, 35.0, 3.5, 90.0}, 7.0},
                               {90.0, {3, 1.0, 30.0, 4.0, 0.0}, 8.0}};
    for (const dish_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.legs.count << " legs at " << c.half_angle);
        const double traced = traced_strut_efficiency(e, hpl, c);
        const double own = strut_efficiency_of(feed, c);
        EXPECT_NEAR(own, traced, 1e-4);  // 0.01 percentage points
    }
}

TEST(Struts, ApertureEfficiencyCarriesTheStrutsAndNothingElseMoves)
{
    const feed_fields feed = two_cut_feed(cos_power(1.0), cos_power(1.5));
    dish_case c{64.0, {4, 0.8, 50.0, 3.5, 0.0}, 7.0};
    dish_setup ideal = dish_of(c);
    ideal.struts.reset();
    const efficiency_row plain = efficiency_at(feed, 64.0, ideal);
    const efficiency_row legs = efficiency_at(feed, 64.0, dish_of(c));
    EXPECT_DOUBLE_EQ(legs.aperture, plain.aperture * *legs.struts);
    EXPECT_EQ(legs.spillover, plain.spillover);
    EXPECT_EQ(legs.blockage, plain.blockage);
    EXPECT_EQ(legs.taper, plain.taper);
    EXPECT_FALSE(plain.struts || plain.total || plain.surface);
    EXPECT_DOUBLE_EQ(*legs.total, legs.aperture);
    EXPECT_NEAR(*legs.gain_dbi, 10 * std::log10(legs.aperture * std::pow(pi_ * 100.0, 2)), 1e-9);
}

TEST(Surface, RuzeLossAtThreeFrequencies)
{
    // 1.5 mm rms at 1.296, 5.76 and 10 GHz.
    for (double mhz : {1296.0, 5760.0, 10000.0}) {
        const double wl_mm = 299792.458 / mhz;
        const double e = 1.5 / wl_mm;
        EXPECT_NEAR(ruze_efficiency(e), std::exp(-std::pow(4 * pi_ * 1.5 / wl_mm, 2)), 1e-15);
    }
    // the figure: 3 mm at 10 GHz keeps a fifth of the gain, -6.9 dB
    EXPECT_NEAR(10 * std::log10(ruze_efficiency(3.0 / (299792.458 / 10000))), -6.9, 0.05);
}

TEST(Match, ReflectionVswrAndMismatchOfKnownLoads)
{
    struct load {
        std::complex<double> z;
        double vswr;
    } loads[] = {{{50, 0}, 1.0}, {{100, 0}, 2.0}, {{25, 0}, 2.0}, {{50, 50}, 2.618033988749895}};
    for (const load& l : loads) {
        const std::complex<double> g = reflection_of(l.z, 50);
        EXPECT_NEAR(vswr_of(g), l.vswr, 1e-12);
        const double rho = (l.vswr - 1) / (l.vswr + 1);
        EXPECT_NEAR(mismatch_efficiency(g), 1 - rho * rho, 1e-12);
    }
}

TEST(Atmosphere, AirmassAtTheZenithAndTheHorizon)
{
    const double ratio = 6371.0 / 6.0;
    EXPECT_NEAR(airmass(90), 1.0, 1e-12);
    EXPECT_NEAR(airmass(0), std::sqrt(2 * ratio + 1), 1e-9);
    EXPECT_NEAR(airmass(30), 1 / std::sin(rad(30)), 3e-3);  // a flat sky away from the horizon
    const double tau = 0.05;
    EXPECT_NEAR(sky_through_atmosphere(5, tau, 275, 90),
                5 * std::exp(-tau) + 275 * (1 - std::exp(-tau)), 1e-12);
    EXPECT_EQ(sky_through_atmosphere(5, 0, 275, 10), 5.0);
}

TEST(Atmosphere, AFeedWithoutSpilloverSeesTheSkyFormulaAtTheBeam)
{
    // All the power within 60 degrees of the axis, the rim at 64.
    power_sphere s;
    s.n_theta = 721;
    s.n_phi = 72;
    for (std::size_t p = 0; p < s.n_phi; ++p)
        for (std::size_t t = 0; t < s.n_theta; ++t) {
            const double theta = pi_ * t / (s.n_theta - 1);
            s.power.push_back(theta < rad(60) ? std::pow(std::cos(theta), 2) : 0.0);
        }
    const sphere_sums sums = sums_of(s);
    noise_temperatures t;
    t.tau = 0.03;
    t.t_atm = 260;
    for (double el : {5.0, 20.0, 90.0}) {
        noise_geometry g;
        g.elevation = el;
        g.cone_half_angle = 64;
        const antenna_noise n = antenna_noise_of(sums, g, t);
        const double m = std::sqrt(std::pow(6371.0 / 6 * std::sin(rad(el)), 2) + 2 * 6371.0 / 6 + 1) -
                         6371.0 / 6 * std::sin(rad(el));
        const double sky = 5 * std::exp(-0.03 * m) + 260 * (1 - std::exp(-0.03 * m));
        EXPECT_NEAR(n.t_ant, sky, 1e-9 * sky);
        EXPECT_EQ(n.t_spill_ground, 0.0);
    }
}

TEST(Atmosphere, NoOpacityGivesTodaysTemperaturesToTheLastDigit)
{
    power_sphere s;
    s.n_theta = 181;
    s.n_phi = 36;
    for (std::size_t p = 0; p < s.n_phi; ++p)
        for (std::size_t t = 0; t < s.n_theta; ++t)
            s.power.push_back(std::pow(std::cos(pi_ * t / 180 / 2), 8));
    const sphere_sums sums = sums_of(s);
    noise_temperatures plain, clear;
    clear.tau = 0;
    clear.t_atm = 200;
    for (double el : {5.0, 45.0}) {
        noise_geometry g;
        g.elevation = el;
        const antenna_noise a = antenna_noise_of(sums, g, plain);
        const antenna_noise b = antenna_noise_of(sums, g, clear);
        EXPECT_EQ(a.t_ant, b.t_ant);
        // with opacity the spilt sky is warmer, never the ground
        noise_temperatures thick = plain;
        thick.tau = 0.1;
        const antenna_noise c = antenna_noise_of(sums, g, thick);
        EXPECT_GT(c.t_spill_sky, a.t_spill_sky);
        EXPECT_EQ(c.t_spill_ground, a.t_spill_ground);
    }
}

}  // namespace
