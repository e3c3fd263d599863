// The offset dish and the dish's beam against closed forms and against
// integrations written here: the geometry of a paraboloid built in the
// test, the reflected field over the aperture plane, and the far field of
// known apertures.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <optional>
#include <vector>

#include "farfield/bor1.h"
#include "reflector/beam.h"
#include "reflector/efficiency.h"
#include "reflector/offset.h"
#include "reflector/offset_geometry.h"
#include "reflector/prime_beam.h"

namespace {

using cplx = std::complex<double>;
using field_fn = std::function<cplx(double)>;  // of theta, radians

const double pi_ = 3.14159265358979323846;
double rad(double deg) { return deg * pi_ / 180; }
double deg(double r) { return r * 180 / pi_; }

// A plane cut sampled every step degrees over 0..180.
plane_cut cut_of(const field_fn& field, double step)
{
    // The level is stored as a positive drop in dB, so a field of 0.1 gives 20. The field must
    // never be zero, or the logarithm gives an infinite level.
    plane_cut cut;
    cut.source = "generated";
    const int count = static_cast<int>(std::lround(180 / step));
    for (int i = 0; i <= count; ++i) {
        cplx v = field(rad(i * step));
        cut.angle.push_back(i * step);
        cut.db.push_back(-20 * std::log10(std::abs(v)));
        // std::arg wraps at +-180 degrees, so each phase is moved by whole turns to lie nearest
        // the one before it. After 170, a raw -175 gives round(345 / 360) = 1 turn and is stored
        // as 185. Without this, interpolating between samples would run through a false jump.
        double phase = std::arg(v) * 180 / pi_;
        if (i > 0)
            phase += 360 * std::round((cut.phase.back() - phase) / 360);
        cut.phase.push_back(phase);
    }
    return cut;
}

// The first field is the E-plane cut and the second the H-plane cut of an x-polarised feed:
// e_theta = a cos(phi), e_phi = -b sin(phi). Swapping them changes every result except where a
// test passes the same field twice.
feed_fields fields_of(const field_fn& a, const field_fn& b, double step = 1)
{
    return resample_feed(cut_of(a, step), cut_of(b, step));
}

// cos^n(theta / 2), floored far down so that the files' levels stay finite.
field_fn half_cos(double n, double centre = 0)
{
    // The phase is zero on the axis and grows as 1 - cos(t), as for a source displaced along the
    // axis by centre wavelengths. A centre of 0.2 gives 72 degrees at t = 90. The floor of 1e-6 is
    // 120 dB down and matters near t = 180, where cos(t / 2) vanishes.
    return [n, centre](double t) {
        double m = std::fmax(std::pow(std::cos(t / 2), n), 1e-6);
        return std::polar(m, 2 * pi_ * centre * (1 - std::cos(t)));
    };
}

// Feed and dish are joined here for all the offset tests. With no tilt given, geometry_of points
// the feed along the cone axis, which the closed forms below rely on. Lengths are in wavelengths
// wherever a field is computed.
offset_aperture offset_of(const feed_fields& f, const offset_dish& d, feed_sense sense,
                          std::optional<double> tilt = std::nullopt)
{
    return reflect_feed(two_cut_sphere(f, sense, 3), 0, d, geometry_of(d, tilt), sense);
}

struct vec {
    double x, y, z;
};
double dot(vec a, vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
vec cross(vec a, vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// The argument must not be the zero vector: the division would give NaN in every component.
vec unit(vec a)
{
    double n = std::sqrt(dot(a, a));
    return {a.x / n, a.y / n, a.z / n};
}

// The paraboloid of the test: focus at the origin, vertex at z = -f.
vec surface(double f, double x, double y) { return {x, y, (x * x + y * y) / (4 * f) - f}; }

}  // namespace

TEST(OffsetGeometry, PublishedExample)
{
    // By hand: the lower edge is 2 atan(0.6 / 1.6) = 41.11 degrees and the upper edge 2 atan(1.8 /
    // 1.6) = 96.73, so half their difference is 27.81 and their mean 68.92. The point over the
    // middle of the aperture, x = 1.2, lies at 2 atan(1.2 / 1.6) = 73.74, which is not the cone
    // axis.
    offset_geometry g = geometry_of({0.8, 1.2, 0.6}, std::nullopt);
    EXPECT_NEAR(g.theta_lower, 41.11, 0.005);
    EXPECT_NEAR(g.half_angle, 27.81, 0.005);
    EXPECT_NEAR(g.centre, 73.74, 0.005);
    EXPECT_NEAR(g.cone_axis, 68.92, 0.005);
    // The rim is an ellipse stretched along the offset: 1.2 * sqrt(1 + (1.2 / 1.6)^2) = 1.5.
    EXPECT_NEAR(g.major_axis, 1.5, 1e-12);
    EXPECT_NEAR(g.feed_tilt, g.cone_axis, 1e-12);
    EXPECT_NEAR(g.equivalent_f_over_d, 1 / (4 * std::tan(rad(g.half_angle) / 2)), 1e-12);
    // The parent is the full symmetric paraboloid reaching the far edge, of diameter 2 * (0.6 +
    // 1.2) = 3.6.
    EXPECT_NEAR(g.parent_f_over_d, 0.8 / 3.6, 1e-12);
    EXPECT_DOUBLE_EQ(geometry_of({0.8, 1.2, 0.6}, 60.0).feed_tilt, 60.0);
}

// The rim of a paraboloid built here, cut by the cylinder over the
// projected aperture: its axes by distances between rim points, its depth
// by a search over the surface, read back into the dish.
TEST(OffsetGeometry, MeasuredRimOfABuiltParaboloid)
{
    // The third dish reaches across the paraboloid's axis, so the sign of the clearance must be
    // recovered as well as its size.
    const offset_dish dishes[] = {{0.8, 1.2, 0.6}, {0.45, 0.8, 0.05}, {1.0, 0.9, -0.2},
                                  {0.3, 0.6, 0.4}};
    for (const offset_dish& d : dishes) {
        const double xc = d.clearance + d.dish / 2, r = d.dish / 2;
        std::vector<vec> rim;
        for (int k = 0; k < 3600; ++k) {
            double a = 2 * pi_ * k / 3600;
            rim.push_back(surface(d.focal, xc + r * std::cos(a), r * std::sin(a)));
        }
        // These indices belong to the 3600 steps above: 0 is the edge farthest from the axis, 1800
        // the nearest and 900 the side at y = +r. A change of the count must change them too.
        const vec near = rim[1800], far = rim[0], side = rim[900];
        const double length = std::sqrt(dot({far.x - near.x, far.y - near.y, far.z - near.z},
                                             {far.x - near.x, far.y - near.y, far.z - near.z}));
        // The two side points share x and z, so their distance is purely in y and equals the
        // projected diameter.
        const double width = 2 * side.y;
        // The rim lies in one plane, which contains the line from near to far and the y direction;
        // their cross product is its normal.
        const vec normal = unit(cross({far.x - near.x, 0, far.z - near.z}, {0, 1, 0}));
        double depth = 0;
        // The surface is deepest below the rim plane over the centre of the projected disc, and
        // the even count of 400 steps puts a sample exactly there. For the first dish the drop
        // along z is 0.6^2 / 3.2 = 0.1125, and 0.1125 / 1.25 = 0.09 along the normal.
        for (int i = 0; i <= 400; ++i)
            for (int j = 0; j <= 400; ++j) {
                double x = xc - r + d.dish * i / 400, y = -r + d.dish * j / 400;
                // The corners of the square grid lie outside the rim, on the other side of its
                // plane, and fabs would count their distance as depth.
                if ((x - xc) * (x - xc) + y * y > r * r)
                    continue;
                vec p = surface(d.focal, x, y);
                depth = std::fmax(depth, std::fabs(dot({p.x - near.x, p.y - near.y, p.z - near.z},
                                                       normal)));
            }
        offset_dish m = measured_dish(width, length, depth);
        EXPECT_NEAR(m.dish, d.dish, 1e-9);
        EXPECT_NEAR(m.focal, d.focal, 1e-5 * d.focal) << d.focal;
        EXPECT_NEAR(m.clearance, d.clearance, 1e-5) << d.focal;
    }
}

TEST(OffsetGeometry, RimLiesOnItsCone)
{
    const offset_dish dishes[] = {{0.8, 1.2, 0.6}, {0.45, 0.8, 0.0}, {1.0, 0.9, -0.2},
                                  {0.3, 2.0, 1.5}};
    for (const offset_dish& d : dishes) {
        offset_geometry g = geometry_of(d, std::nullopt);
        // Angles are measured at the focus from -z, the direction of the vertex, towards +x, the
        // side of the offset.
        const vec axis{std::sin(rad(g.cone_axis)), 0, -std::cos(rad(g.cone_axis))};
        const double xc = d.clearance + d.dish / 2;
        for (int k = 0; k < 360; ++k) {
            double a = rad(k);
            vec p = unit(surface(d.focal, xc + d.dish / 2 * std::cos(a), d.dish / 2 * std::sin(a)));
            ASSERT_NEAR(deg(std::acos(dot(p, axis))), g.half_angle, 1e-9) << k;
        }
        // The direction to the surface over the aperture's centre is checked apart from the cone
        // axis, since the two agree only for a symmetric dish. atan2 keeps angles beyond 90
        // degrees right for the deep last dish.
        vec c = unit(surface(d.focal, xc, 0));
        EXPECT_NEAR(deg(std::atan2(c.x, -c.z)), g.centre, 1e-9);
    }
}

TEST(OffsetGeometry, Refusals)
{
    // Besides zero, negative and NaN sizes, the list holds a rim wider than it is long, a
    // clearance below -D/2, which would put the dish's centre on the other side of the axis, and
    // feed tilts outside 0..180 degrees.
    const std::function<void()> refused[] = {
        [] { measured_dish(0, 1, 0.1); },
        [] { measured_dish(1, 1, 0); },
        [] { measured_dish(-1, 1, 0.1); },
        [] { measured_dish(1.1, 1, 0.1); },
        [] { measured_dish(1, std::nan(""), 0.1); },
        [] { geometry_of({0, 1, 0}, std::nullopt); },
        [] { geometry_of({-1, 1, 0}, std::nullopt); },
        [] { geometry_of({1, 0, 0}, std::nullopt); },
        [] { geometry_of({1, 1, -0.6}, std::nullopt); },
        [] { geometry_of({1, 1, 0}, -1.0); },
        [] { geometry_of({1, 1, 0}, 180.5); },
    };
    for (const auto& f : refused)
        EXPECT_THROW(f(), feed_error);
    // Across the axis but not symmetric is a dish like any other.
    offset_geometry g = geometry_of({1, 1, -0.3}, std::nullopt);
    // The edges are at 2 atan(-0.15) = -17.1 and 2 atan(0.35) = 38.6 degrees, so the axis stays
    // positive at about 10.8.
    EXPECT_LT(g.theta_lower, 0);
    EXPECT_GT(g.cone_axis, 0);
    // The upper limit of the tilt is itself allowed.
    EXPECT_NO_THROW(geometry_of({1, 1, 0}, 180.0));
}

TEST(OffsetPhysics, SymmetricLimitIsThePrimeFocusRow)
{
    const feed_fields feeds[] = {fields_of(half_cos(10, 0.3), half_cos(14, 0.25)),
                                 fields_of(half_cos(24, -0.4), half_cos(20, -0.4))};
    for (const feed_fields& f : feeds)
        for (double fd : {0.3, 0.45, 0.8}) {
            efficiency_row prime = efficiency_at(f, half_angle_of(fd), {});
            // A clearance of -D/2 centres the dish on the paraboloid's axis, so the offset path
            // must reproduce the symmetric one. The feed's best position is found from the
            // aperture itself and then compared with the prime-focus phase centre.
            offset_aperture a = offset_of(f, {fd * 20, 20, -10}, feed_sense::x);
            offset_row o = offset_row_at(a, offset_best_position(a));
            EXPECT_NEAR(o.spillover, prime.spillover, 1e-4) << fd;
            EXPECT_NEAR(o.aperture, prime.aperture, 1e-4) << fd;
            EXPECT_NEAR(o.phase_center, prime.phase_center, 1e-3) << fd;
        }
}

// A BOR1 feed of cos^a and cos^b(theta / 2): the power within theta* is
// [(1 - c^(a+1)) / (a+1) + (1 - c^(b+1)) / (b+1)] / [1 / (a+1) + 1 / (b+1)],
// c = cos^2(theta* / 2), wherever the cone points.
TEST(OffsetPhysics, SpilloverDependsOnTheConeAlone)
{
    const double a = 12, b = 18, half = 30;
    const feed_fields f = fields_of(half_cos(a), half_cos(b));
    const double c = std::pow(std::cos(rad(half) / 2), 2);
    // With a half angle of 30 degrees c is 0.933 and the expected share is about 0.65, the same
    // for all four axes.
    const double expected = ((1 - std::pow(c, a + 1)) / (a + 1) + (1 - std::pow(c, b + 1)) / (b + 1)) /
                            (1 / (a + 1) + 1 / (b + 1));
    for (double axis : {0.0, 25.0, 50.0, 80.0}) {
        // This inverts theta = 2 atan(x / (2 f)) for f = 1, giving the dish whose rim fills the
        // chosen cone. An axis of 0 gives edges at -0.536 and +0.536, the symmetric dish.
        const double lower = 2 * std::tan(rad(axis - half) / 2);
        const offset_dish d{1, 2 * std::tan(rad(axis + half) / 2) - lower, lower};
        offset_aperture ap = offset_of(f, d, feed_sense::x);
        EXPECT_NEAR(ap.cone_power / ap.total_power, expected, 2e-6) << axis;
    }
}

TEST(OffsetPhysics, HuygensFeedCrossPolarAcrossTheSymmetry)
{
    // Equal cuts make a feed without cross-polarisation of its own, so all that appears in the
    // aperture comes from the offset.
    const feed_fields f = fields_of(half_cos(8), half_cos(8));
    for (double axis : {30.0, 60.0}) {
        const double half = 25;
        const double lower = 2 * 10 * std::tan(rad(axis - half) / 2);
        const offset_dish d{10, 2 * 10 * std::tan(rad(axis + half) / 2) - lower, lower};
        offset_aperture ap = offset_of(f, d, feed_sense::x);
        // The aperture is stored ring after ring with 120 azimuths each, 3 degrees apart to match
        // the step in offset_of. Ring 0 is the cone axis, where the expected ratio is zero, so the
        // loop starts at 1.
        const std::size_t np = 120, rings = ap.co.size() / np;
        for (std::size_t i = 1; i < rings; ++i) {
            const double t = rad(0.25 * static_cast<double>(i));
            // At t = 25 and an axis of 60 degrees this is 0.366 / 1.406 = 0.26, or -11.7 dB. The
            // ratio is zero for an axis of 0.
            const double expected = std::sin(t) * std::sin(rad(axis)) / (std::cos(t) + std::cos(rad(axis)));
            // A quarter and three quarters of a ring are the azimuths 90 and 270 degrees, straight
            // across the plane of symmetry.
            for (std::size_t j : {np / 4, 3 * np / 4}) {
                const std::size_t p = i * np + j;
                ASSERT_NEAR(std::abs(ap.cross[p]) / std::abs(ap.co[p]), expected, 1e-9) << i;
            }
        }
    }
}

// The reflected field integrated over the aperture plane, point by point
// of the projected disc: the surface normal from the paraboloid's gradient
// and the feed's field at the feed's own angles of each point.
TEST(OffsetPhysics, AgreesWithAnIndependentApertureIntegration)
{
    const double a = 12, b = 16, f = 12, D = 20, H = 2;
    const field_fn A = half_cos(a), B = half_cos(b);
    const offset_dish dish{f, D, H};
    const offset_geometry g = geometry_of(dish, std::nullopt);
    offset_aperture ap = offset_of(fields_of(A, B, 1), dish, feed_sense::x);
    offset_row row = offset_row_at(ap, offset_best_position(ap));
    dish_beam beam = point_beam(offset_points(ap, row.phase_center));

    const double tb = rad(g.cone_axis);
    // The feed's own axes in the dish's frame: za points along the cone axis and xa lies in the
    // plane of symmetry. For a right-handed set ya comes out as -y, so the feed's azimuth runs
    // against the dish's.
    const vec za{std::sin(tb), 0, -std::cos(tb)}, xa{std::cos(tb), 0, std::sin(tb)};
    const vec ya = cross(za, xa);
    struct point {
        double y, area;
        cplx co, cross;
    };
    std::vector<point> points;
    const int nr = 150, nphi = 240;
    const double xc = H + D / 2;
    cplx sum = 0;
    for (int i = 0; i < nr; ++i) {
        // Rings are taken at their midpoints, which avoids the centre and pairs with the area r dr
        // dphi below.
        const double r = D / 2 * (i + 0.5) / nr;
        for (int k = 0; k < nphi; ++k) {
            const double phi = 2 * pi_ * k / nphi;
            const double x = xc + r * std::cos(phi), y = r * std::sin(phi);
            const vec p = surface(f, x, y);
            const double rho = std::sqrt(dot(p, p));
            const vec d{p.x / rho, p.y / rho, p.z / rho};
            const double ct = dot(d, za), th = std::acos(ct);
            const double fp = std::atan2(dot(d, ya), dot(d, xa));
            const double st = std::sin(th);
            // The feed's unit vectors: theta-hat = (cos t (cos p x + sin p y) - sin t z).
            const vec that{ct * std::cos(fp) * xa.x + ct * std::sin(fp) * ya.x - st * za.x,
                           ct * std::cos(fp) * xa.y + ct * std::sin(fp) * ya.y - st * za.y,
                           ct * std::cos(fp) * xa.z + ct * std::sin(fp) * ya.z - st * za.z};
            const vec phat{-std::sin(fp) * xa.x + std::cos(fp) * ya.x,
                           -std::sin(fp) * xa.y + std::cos(fp) * ya.y,
                           -std::sin(fp) * xa.z + std::cos(fp) * ya.z};
            const cplx et = A(th) * std::cos(fp), ep = -B(th) * std::sin(fp);
            const cplx e[3] = {et * that.x + ep * phat.x, et * that.y + ep * phat.y,
                               et * that.z + ep * phat.z};
            // The gradient of z - (x^2 + y^2) / (4 f) + f, which points from the surface to the
            // side of the focus.
            const vec n = unit({-x / (2 * f), -y / (2 * f), 1});
            const cplx ne = e[0] * n.x + e[1] * n.y + e[2] * n.z;
            const double area = r * (D / 2 / nr) * (2 * pi_ / nphi);
            // Reflection at a perfect conductor keeps the normal part of the field and reverses
            // the tangential part: 2 (n.e) n - e. The field falls as 1 / rho up to the surface and
            // no further, as the reflected rays are parallel. No path phase is needed, because all
            // routes from the focus to the aperture plane are equally long.
            const cplx ex = (2.0 * ne * n.x - e[0]) / rho, ey = (2.0 * ne * n.y - e[1]) / rho;
            // Only y is kept, since the far field is wanted just in the plane phi = 90, where x
            // adds no phase.
            points.push_back({y, area, ex * area, ey * area});
            sum += ex * area;
        }
    }
    double total = 0;  // pi * integral of (|A|^2 + |B|^2) sin, Simpson
    // Simpson's rule needs an even number of steps. The weights run 1, 4, 2, ..., 4, 1, and the
    // factor pi is the azimuth integral of cos^2 or sin^2.
    const int steps = 20000;
    for (int i = 0; i <= steps; ++i) {
        const double t = pi_ * i / steps, w = i == 0 || i == steps ? 1 : i % 2 ? 4 : 2;
        total += w * (std::norm(A(t)) + std::norm(B(t))) * std::sin(t);
    }
    total *= pi_ * (pi_ / steps) / 3;
    // The total covers the whole sphere, so power that misses the dish lowers this efficiency as
    // well.
    const double e_ap = std::norm(sum) / (pi_ * D * D / 4 * total);
    EXPECT_NEAR(row.aperture, e_ap, 2e-4);

    // Peak cross-polar across the symmetry against the co-polar peak,
    // from this aperture's own far field in phi = 90.
    auto far = [&](double s, bool want_cross) {
        // s is the sine of the angle from the beam axis. Distances in wavelengths give the phase 2
        // pi s y, and the last factor is the obliquity (1 + cos) / 2.
        cplx v = 0;
        for (const point& p : points)
            v += (want_cross ? p.cross : p.co) * std::polar(1.0, -2 * pi_ * s * p.y);
        return std::abs(v) * (1 + std::sqrt(1 - s * s)) / 2;
    };
    // The cross-polar field is odd in y and cancels on the axis, so its peak must be searched for.
    // One side is enough, as the other has equal magnitude. The coarse scan runs to s = 3 / D =
    // 0.15.
    double peak = 0, at = 0;
    for (int k = 0; k <= 60; ++k) {
        const double s = 3.0 / D * k / 60;
        const double v = far(s, true);
        if (v > peak) {
            peak = v;
            at = s;
        }
    }
    // Refinement starts at half the scan's spacing. It moves only to a higher neighbour and halves
    // the step each time, so the peak found never decreases.
    for (double step = 3.0 / D / 120; step > 1e-6 / D; step /= 2) {
        const double lo = far(at - step, true), hi = far(at + step, true);
        if (lo > peak || hi > peak) {
            at += lo > hi ? -step : step;
            peak = std::fmax(lo, hi);
        }
    }
    ASSERT_TRUE(beam.figures.cross_h_db);
    EXPECT_NEAR(*beam.figures.cross_h_db, 20 * std::log10(peak / far(0, false)), 0.3);
}

// Uniform: 2 J1(x) / x, half power at x = 1.6163 (1.029 lambda/D), first
// side lobe -17.57 dB, first null at J1's first zero, 83.78 % of the power
// within it. (1 - r^2): 8 J2(x) / x^2, 1.270 lambda/D, -24.64 dB, null at
// J2's first zero.
TEST(BeamPhysics, ClosedFormsOfUniformAndTaperedApertures)
{
    struct aperture_case {
        std::function<double(double)> field;  // of r / R
        double hpbw, side_lobe;
        double null;  // x of the first null
        std::optional<double> beam_efficiency;
    };
    // The share of power within x is 1 - J0^2 - J1^2. At this zero J1 drops out and J0 is -0.403,
    // leaving 0.838.
    const double x0 = 3.8317059702075123;  // the first zero of J1
    const double j0 = std::cyl_bessel_j(0.0, x0);
    const aperture_case cases[] = {
        {[](double) { return 1.0; }, 1.029, -17.57, x0, 1 - j0 * j0},
        {[](double t) { return 1 - t * t; }, 1.270, -24.64, 5.1356223018406826, std::nullopt},
    };
    const double D = 40;
    const int nr = 200, nphi = 256;
    for (const aperture_case& c : cases) {
        // The same aperture is built in both forms. Point samples carry their full area, while
        // ring coefficients carry r dr without the 2 pi; yet both powers include the full circle.
        // The beam efficiency depends on keeping these conventions.
        aperture_points pts;
        aperture_rings rings;
        pts.diameter = rings.diameter = D;
        for (int i = 0; i < nr; ++i) {
            const double t = (i + 0.5) / nr, r = t * D / 2, dr = D / 2 / nr;
            const double v = c.field(t);
            rings.r.push_back(r);
            rings.c0.push_back(v * r * dr);
            // No second harmonic means a field that is equal in all azimuths and has no
            // cross-polar part, in line with the zeros in pts.cross.
            rings.c2.push_back(0.0);
            rings.power += 2 * pi_ * v * v * r * dr;
            for (int k = 0; k < nphi; ++k) {
                const double phi = 2 * pi_ * k / nphi, area = r * dr * 2 * pi_ / nphi;
                pts.x.push_back(r * std::cos(phi));
                pts.y.push_back(r * std::sin(phi));
                pts.co.push_back(v * area);
                pts.cross.push_back(0.0);
                pts.power += v * v * area;
            }
        }
        for (const dish_beam& b : {point_beam(pts), ring_beam(rings)}) {
            for (const plane_figures& p : {b.figures.e_plane, b.figures.h_plane}) {
                ASSERT_TRUE(p.hpbw && p.side_lobe && p.first_null);
                // The width in radians times D is in units of lambda/D: 1.029 is about 1.47
                // degrees for 40 wavelengths. The null is compared in x = pi D sin(theta) instead.
                EXPECT_NEAR(rad(*p.hpbw) * D, c.hpbw, 0.005);
                EXPECT_NEAR(*p.side_lobe, c.side_lobe, 0.05);
                EXPECT_NEAR(std::sin(rad(*p.first_null)) * pi_ * D, c.null, 0.002);
            }
            if (c.beam_efficiency) {
                ASSERT_TRUE(b.figures.beam_efficiency);
                EXPECT_NEAR(*b.figures.beam_efficiency, *c.beam_efficiency, 0.002);
            }
            // With no cross-polar field there is no peak to report, so the value must be absent
            // rather than a very low number.
            EXPECT_FALSE(b.figures.cross_peak_db);
        }
    }
}

// A BOR1 feed in a prime-focus dish: the Hankel transforms of its rings
// and the direct integration of the same dish as a symmetric offset one.
TEST(BeamPhysics, HankelAgreesWithDirectIntegration)
{
    const feed_fields f = fields_of(half_cos(10, 0.2), half_cos(16, 0.2));
    const double fd = 0.4, D = 30;
    offset_aperture ap = offset_of(f, {fd * D, D, -D / 2}, feed_sense::x);
    // One feed position serves both methods, so a difference in the beams can't come from a
    // difference in focusing.
    const double z = offset_best_position(ap);
    dish_beam direct = point_beam(offset_points(ap, z));
    dish_beam hankel = ring_beam(prime_rings(f, half_angle_of(fd), D, std::nullopt, z));
    ASSERT_EQ(direct.cuts.angle.size(), hankel.cuts.angle.size());
    // Each beam is referred to its own co-polar peak, which removes any difference in scale
    // between the two methods.
    const double pd = co_peak(direct.cuts), ph = co_peak(hankel.cuts);
    int compared = 0;
    for (int q = 0; q < beam_planes; ++q)
        for (std::size_t i = 0; i < direct.cuts.angle.size(); ++i) {
            for (bool x : {false, true}) {
                const cplx d = (x ? direct.cuts.cross : direct.cuts.co)[q][i];
                const cplx h = (x ? hankel.cuts.cross : hankel.cuts.co)[q][i];
                // Near nulls a tiny difference in field is a large one in dB, so only levels
                // within 40 dB of the peak are held to 0.02 dB.
                if (beam_db(h, ph) < -40)
                    continue;
                ASSERT_NEAR(beam_db(d, pd), beam_db(h, ph), 0.02) << q << " " << i << " " << x;
                ++compared;
            }
        }
    // Guards against a pass in which nearly all points were skipped as too weak.
    EXPECT_GT(compared, 300);
    ASSERT_TRUE(direct.figures.beam_efficiency && hankel.figures.beam_efficiency);
    EXPECT_NEAR(*direct.figures.beam_efficiency, *hankel.figures.beam_efficiency, 1e-4);
}

// A prime-focus dish fed by a full grid that is exactly BOR1, integrated
// directly as the grid, against the Hankel transforms of the cuts it was
// made of: x-polarised in either time sign, and y-polarised (the feed
// turned a quarter, its E-plane at phi = 90), with and without the feed's
// shadow.
TEST(BeamPhysics, FullGridBeamAgreesWithHankelOfItsCuts)
{
    const field_fn A = half_cos(10, 0.2), B = half_cos(16, 0.2);
    const double fd = 0.4, D = 30;
    struct grid_case {
        feed_sense sense;
        time_sign sign;
        std::optional<double> feed_dia;
    } cases[] = {{feed_sense::x, time_sign::minus_jwt, std::nullopt},
                 {feed_sense::x, time_sign::plus_jwt, 3.0},
                 {feed_sense::y, time_sign::minus_jwt, 2.0}};
    std::vector<double> theta;
    std::vector<cplx> a, b;
    for (int i = 0; i <= 180; ++i) {
        theta.push_back(i);
        a.push_back(A(rad(i)));
        b.push_back(B(rad(i)));
    }
    for (const grid_case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sense) * 10 + static_cast<int>(c.feed_dia.has_value()));
        far_field grid = bor1_field(theta, a, b, 5, std::nan(""));
        field_sample& s = grid.samples[0];
        for (std::size_t p = 0; p < grid.phi.size(); ++p)
            for (std::size_t t = 0; t < theta.size(); ++t) {
                const std::size_t i = field_index(grid, p, t);
                const double ph = rad(grid.phi[p]);
                if (c.sense == feed_sense::y) {
                    // Turning the feed puts phi - 90 in place of phi: cos becomes sin in e_theta,
                    // and -sin becomes cos in e_phi.
                    s.e_theta[i] = a[t] * std::sin(ph);
                    s.e_phi[i] = b[t] * std::cos(ph);
                }
                // Conjugation changes the time sign, so it must follow the turn, and the
                // convention set below must agree with it. Otherwise the feed's phase would count
                // with the wrong sign.
                if (c.sign == time_sign::plus_jwt) {
                    s.e_theta[i] = std::conj(s.e_theta[i]);
                    s.e_phi[i] = std::conj(s.e_phi[i]);
                }
            }
        grid.convention = c.sign;
        // The position matches the 0.2 wavelengths built into both cuts by half_cos.
        const double z = 0.2;
        const dish_beam direct =
            point_beam(prime_points(grid, 0, c.sense, half_angle_of(fd), D, c.feed_dia, z));
        const dish_beam hankel = ring_beam(
            prime_rings(fields_of(A, B), half_angle_of(fd), D, c.feed_dia, z));
        // The figures' two planes are fixed cuts, phi = 0 and phi = 90. For a y-polarised feed the
        // E-plane is at 90, so the Hankel figures, made for x, are read crosswise.
        const bool turned = c.sense == feed_sense::y;
        const plane_figures* d[2] = {&direct.figures.e_plane, &direct.figures.h_plane};
        const plane_figures* h[2] = {turned ? &hankel.figures.h_plane : &hankel.figures.e_plane,
                                     turned ? &hankel.figures.e_plane : &hankel.figures.h_plane};
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(d[k]->hpbw && d[k]->side_lobe && h[k]->hpbw && h[k]->side_lobe);
            EXPECT_NEAR(rad(*d[k]->hpbw) * D, rad(*h[k]->hpbw) * D, 0.005) << k;
            EXPECT_NEAR(*d[k]->side_lobe, *h[k]->side_lobe, 0.05) << k;
        }
        ASSERT_TRUE(direct.figures.cross_peak_db && hankel.figures.cross_peak_db);
        EXPECT_NEAR(*direct.figures.cross_peak_db, *hankel.figures.cross_peak_db, 0.3);
        // A cross-polar lobe of the feed, not rounding.
        EXPECT_GT(*hankel.figures.cross_peak_db, -60);
        EXPECT_LT(*hankel.figures.cross_peak_db, -10);
    }
}

// sin(theta_s) = lambda sin(theta_B) / (4 pi f), opposite for the two senses.
TEST(OffsetPhysics, CircularSquint)
{
    const feed_fields f = fields_of(half_cos(12), half_cos(12));
    const offset_dish dishes[] = {{30, 40, 5}, {20, 30, 0}, {50, 60, 10}, {15, 25, 8}};
    for (const offset_dish& d : dishes) {
        const double tb = rad(geometry_of(d, std::nullopt).cone_axis);
        // Lengths are in wavelengths, so lambda is 1. The dish {20, 30, 0} has its cone axis at
        // 36.87 degrees, and 0.6 / (4 pi 20) gives a squint of about 0.137 degrees.
        const double expected = deg(std::asin(std::sin(tb) / (4 * pi_ * d.focal)));
        double squint[2];
        int k = 0;
        for (feed_sense s : {feed_sense::right, feed_sense::left}) {
            offset_aperture ap = offset_of(f, d, s);
            // The beam moves across the plane of symmetry, so the peak's angle is read in the phi
            // = 90 cut. Right is stored first, then left.
            squint[k++] = point_beam(offset_points(ap, offset_best_position(ap))).figures.peak_angle_h;
        }
        // The size is compared without its sign; the next check requires that the two senses go
        // opposite ways by nearly equal amounts.
        EXPECT_NEAR(std::fabs(squint[0]), expected, 0.05 * expected) << d.focal;
        EXPECT_NEAR(squint[0], -squint[1], 0.01 * expected) << d.focal;
    }
}

// A dish so deep that its rim nears the parent's axis beyond the opening,
// fed by a Huygens source, cos^2(theta / 2) in both planes, on a grid as
// coarse as a solver's (theta every 5 degrees): the aperture efficiency is
// Silver's integral in closed form, 3/4 sin^2(theta0), whether the dish is
// centred or offset, up to a rim of 179 degrees.
TEST(OffsetPhysics, DeepDishesUpToTheOpening)
{
    std::vector<double> theta;
    std::vector<cplx> A;
    for (int t = 0; t <= 36; ++t) {
        theta.push_back(5.0 * t);
        A.push_back(std::pow(std::cos(rad(5.0 * t) / 2), 2));
    }
    const far_field feed = bor1_field(theta, A, A, 5, std::nan(""));
    for (double half : {150.0, 165.0, 170.85, 175.0, 179.0}) {
        const double D = 10, f = D / (4 * std::tan(rad(half) / 2));
        const offset_dish centred{f, D, -D / 2};
        const offset_geometry g = geometry_of(centred, std::nullopt);
        ASSERT_NEAR(g.half_angle, half, 1e-9);
        const offset_aperture ap = reflect_feed(feed, 0, centred, g, feed_sense::x);
        const offset_row row = offset_row_at(ap, 0);
        const double silver = 0.75 * std::pow(std::sin(rad(half)), 2);
        EXPECT_NEAR(row.aperture / silver, 1, 2e-3) << half;
        EXPECT_NEAR(ap.cone_power / ap.total_power, (1 - std::pow(std::cos(rad(half) / 2), 6)), 1e-3)
            << half;
    }
    // Off the axis, the upper rim at 175 degrees: the cone takes the share
    // of power the source sends into it, in closed form with the feed
    // along the cone's axis, and by a sum here with the feed toward the
    // vertex.
    const double f = 1, lower_deg = 100, upper_deg = 175;
    const double lower = 2 * f * std::tan(rad(lower_deg) / 2);
    const offset_dish offset{f, 2 * f * std::tan(rad(upper_deg) / 2) - lower, lower};
    const offset_geometry along = geometry_of(offset, std::nullopt);
    const offset_aperture ap = reflect_feed(feed, 0, offset, along, feed_sense::x);
    EXPECT_NEAR(ap.cone_power / ap.total_power, 1 - std::pow(std::cos(rad(along.half_angle) / 2), 6),
                1e-3);
    const offset_geometry toward_vertex = geometry_of(offset, 0.0);
    const offset_aperture untilted = reflect_feed(feed, 0, offset, toward_vertex, feed_sense::x);
    const double axis = rad(toward_vertex.cone_axis), psi0 = rad(toward_vertex.half_angle);
    double inside = 0, all = 0;
    const int n = 1440;
    for (int i = 0; i < n; ++i) {
        const double t = (i + 0.5) * pi_ / n;
        const double w = std::pow(std::cos(t / 2), 4) * std::sin(t);
        for (int j = 0; j < 2 * n; ++j) {
            const double p = (j + 0.5) * pi_ / n;
            all += w;
            const double c = std::sin(t) * std::cos(p) * std::sin(axis) + std::cos(t) * std::cos(axis);
            if (c >= std::cos(psi0))
                inside += w;
        }
    }
    EXPECT_NEAR(untilted.cone_power / untilted.total_power / (inside / all), 1, 2e-2);
}
