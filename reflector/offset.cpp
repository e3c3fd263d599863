#include "reflector/offset.h"

#include <cmath>

#include "farfield/bor1.h"
#include "farfield/plane_cut.h"
#include "model/constants.h"
#include "model/fixed_text.h"
#include "reflector/integrals.h"
#include "reflector/phase_search.h"

namespace {

using cplx = std::complex<double>;

constexpr double rad_per_deg = full_pi / 180;
constexpr double two_pi = 2 * full_pi;
constexpr double max_turn = 0.1;  // radians of the position's phase in one grid step
constexpr double grid_tol = 1e-6;  // degrees: how evenly a grid must step
constexpr double opening_margin = 1e-9;  // radians short of the axis beyond the opening
// Relative: on a grid of 1 degree the cone's and the rest's power depart
// from the whole by more only at an edge.
constexpr double split_tolerance = 1e-6;

struct vec {
    double x, y, z;
};
struct cvec {
    cplx x, y, z;
};

double dot(const vec& a, const vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The frame of an axis tilted by tau from the parent axis (toward the
// vertex, -z) into the plane of symmetry; x toward larger angles.
struct frame {
    vec x, y, z;
};

// At tau = 0 the axes are x, -y and -z of the parent frame; y is reversed so that the frame stays
// right-handed with z toward the vertex.
frame tilted(double tau)
{
    const double s = std::sin(tau), c = std::cos(tau);
    return {{c, 0, s}, {0, -1, 0}, {s, 0, -c}};
}

// The feed grid's field as Cartesian parts in the feed's frame.
struct feed_grid {
    std::size_t nt = 0, np = 0;
    std::size_t used = 0;   // theta points held
    double ht = 0, hp = 0;  // radians
    double scale = 1;       // of the field held, against the file's
    std::vector<cvec> e;    // index p * used + t
};

bool even_steps(const std::vector<double>& a, double first, double step)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - (first + step * static_cast<double>(i))) <= grid_tol))
            return false;
    return true;
}

// The grid's field up to the angle reach (radians) off the feed's axis,
// with a cubic's margin.
feed_grid grid_of(const far_field& f, std::size_t sample, double reach)
{
    const std::size_t nt = f.theta.size(), np = f.phi.size();
    if (nt < 4 || !even_steps(f.theta, 0, 180.0 / static_cast<double>(nt - 1)))
        throw feed_error("the aperture integration needs the feed's theta grid evenly spaced over 0 "
                         "to 180 degrees, in 4 points or more");
    if (np < 4 || !even_steps(f.phi, 0, 360.0 / static_cast<double>(np)))
        throw feed_error("the aperture integration needs the feed's phi grid evenly spaced over 0 to "
                         "360 degrees, in 4 points or more");
    if (sample >= f.samples.size() || f.samples[sample].e_theta.size() != nt * np ||
        f.samples[sample].e_phi.size() != nt * np)
        throw feed_error("the feed's field does not fill its grid");
    const field_sample& s = f.samples[sample];
    feed_grid g;
    g.nt = nt;
    g.np = np;
    g.ht = full_pi / static_cast<double>(nt - 1);
    g.hp = two_pi / static_cast<double>(np);
    // A cubic reads samples beyond the step it serves, and the rim's weights can reach a little
    // past the rim. With 1 degree steps and a reach of 60.5 degrees, samples 0 to 63 are held.
    const std::size_t used = std::min(nt, static_cast<std::size_t>(reach / g.ht) + 4);
    double peak = 0;
    // Every sample is checked, including those beyond reach, because grid_power sums the whole
    // sphere.
    for (std::size_t i = 0; i < nt * np; ++i) {
        const double parts[4] = {s.e_theta[i].real(), s.e_theta[i].imag(), s.e_phi[i].real(),
                                 s.e_phi[i].imag()};
        for (double v : parts) {
            if (!std::isfinite(v))
                throw feed_error("the feed's field is not a finite number everywhere");
            peak = v > peak ? v : -v > peak ? -v : peak;
        }
    }
    if (!(peak > 0))
        throw feed_error("the feed's field is zero everywhere");
    int exponent = 0;
    // frexp gives peak = m * 2^exponent with m in [0.5, 1), so a peak of 20 (0.625 * 2^5) is
    // scaled by 1/32 to 0.625. This keeps squared fields from overflowing, and since grid_power
    // uses the same scale it cancels in the efficiencies.
    std::frexp(peak, &exponent);
    const double scale = std::ldexp(1.0, -exponent);
    g.e.resize(used * np);
    g.used = used;
    std::vector<double> ct(used), st(used);
    for (std::size_t t = 0; t < used; ++t) {
        ct[t] = std::cos(static_cast<double>(t) * g.ht);
        st[t] = std::sin(static_cast<double>(t) * g.ht);
    }
    g.scale = scale;
    // Conjugating turns a field that goes with e^{+jwt} into one that goes with e^{-iwt}, the sign
    // turn() assumes.
    const bool conjugate = f.convention == time_sign::plus_jwt;
    for (std::size_t p = 0; p < np; ++p) {
        const double ph = static_cast<double>(p) * g.hp;
        const double cp = std::cos(ph), sp = std::sin(ph);
        for (std::size_t t = 0; t < used; ++t) {
            cplx et = s.e_theta[field_index(f, p, t)] * scale;
            cplx ep = s.e_phi[field_index(f, p, t)] * scale;
            if (conjugate) {
                et = std::conj(et);
                ep = std::conj(ep);
            }
            // Cartesian parts stay smooth across theta = 0, where the theta and phi unit vectors
            // change direction with phi, so they can be interpolated there.
            g.e[p * used + t] = {et * (ct[t] * cp) - ep * sp, et * (ct[t] * sp) + ep * cp,
                               -et * st[t]};
        }
    }
    return g;
}

// The power of the sample over the rings of the grid's theta with
// weights wt (of its step), at the grid's scale.
double rings_power(const far_field& f, std::size_t sample, const feed_grid& g,
                   const std::vector<double>& wt)
{
    const field_sample& s = f.samples[sample];
    double total = 0;
    for (std::size_t t = 0; t < wt.size(); ++t) {
        double ring = 0;
        for (std::size_t p = 0; p < g.np; ++p) {
            const std::size_t i = field_index(f, p, t);
            ring += std::norm(s.e_theta[i] * g.scale) + std::norm(s.e_phi[i] * g.scale);
        }
        total += wt[t] * std::sin(static_cast<double>(t) * g.ht) * g.hp * ring;
    }
    return total;
}

// The whole power of the sample, at the grid's scale.
double grid_power(const far_field& f, std::size_t sample, const feed_grid& g)
{
    return rings_power(f, sample, g, integral_weights(g.nt, g.ht, 0, full_pi));
}

// The four Lagrange weights of the cubic through samples 0..3 at s.
void lagrange(double s, double w[4])
{
    w[0] = -(s - 1) * (s - 2) * (s - 3) / 6;
    w[1] = s * (s - 2) * (s - 3) / 2;
    w[2] = -s * (s - 1) * (s - 3) / 2;
    w[3] = s * (s - 1) * (s - 2) / 6;
}

// The feed's field at (theta, phi) of its frame, cubic in both angles.
cvec feed_at(const feed_grid& g, double theta, double phi)
{
    const std::size_t t0 = nearest_four(g.used, g.ht, theta);
    double wt[4], wp[4];
    lagrange(theta / g.ht - static_cast<double>(t0), wt);
    double sp = phi / g.hp;
    // The four columns are one before phi's step, its two ends and one after. For phi / hp = 0.4
    // they are -1, 0, 1, 2 and the cubic is taken at 1.4; column -1 is wrapped to np - 1 below, as
    // phi is periodic.
    double base = std::floor(sp) - 1;
    lagrange(sp - base, wp);
    const long np = static_cast<long>(g.np);
    cvec e{0, 0, 0};
    for (int j = 0; j < 4; ++j) {
        long p = (static_cast<long>(base) + j) % np;
        if (p < 0)
            p += np;
        const cvec* row = &g.e[static_cast<std::size_t>(p) * g.used + t0];
        cplx x = 0, y = 0, z = 0;
        for (int i = 0; i < 4; ++i) {
            x += wt[i] * row[i].x;
            y += wt[i] * row[i].y;
            z += wt[i] * row[i].z;
        }
        e.x += wp[j] * x;
        e.y += wp[j] * y;
        e.z += wp[j] * z;
    }
    return e;
}

// The aperture's co-polar unit vector (x, y parts): the feed's, reflected.
void sense_vectors(feed_sense sense, cplx co[2], cplx cross[2])
{
    const double h = std::sqrt(0.5);
    const cplx j(0, 1);
    // co and cross are orthonormal in each case, so |co|^2 + |cross|^2 is the whole x, y power of
    // a reflected ray. For right their product is 0.5 + (j h)(j h) = 0.5 - 0.5 = 0.
    switch (sense) {
    case feed_sense::x: co[0] = 1; co[1] = 0; cross[0] = 0; cross[1] = -1.0; return;
    case feed_sense::y: co[0] = 0; co[1] = -1.0; cross[0] = 1; cross[1] = 0; return;
    case feed_sense::right: co[0] = h; co[1] = -j * h; cross[0] = h; cross[1] = j * h; return;
    case feed_sense::left: co[0] = h; co[1] = j * h; cross[0] = h; cross[1] = -j * h; return;
    }
}

// The feed's field (frame fr) toward d, its part along d taken away, in
// the dish's frame; theta off the feed's axis and its cosine fz.
cvec field_toward(const feed_grid& grid, const frame& fr, const vec& d, double& theta, double& fz)
{
    const double fx = dot(d, fr.x), fy = dot(d, fr.y);
    fz = dot(d, fr.z);
    theta = std::atan2(std::hypot(fx, fy), fz);
    double phi = std::atan2(fy, fx);
    if (phi < 0)
        phi += two_pi;
    const cvec ef = feed_at(grid, theta, phi);
    cvec e{ef.x * fr.x.x + ef.y * fr.y.x + ef.z * fr.z.x,
           ef.x * fr.x.y + ef.y * fr.y.y + ef.z * fr.z.y,
           ef.x * fr.x.z + ef.y * fr.y.z + ef.z * fr.z.z};
    const cplx radial = e.x * d.x + e.y * d.y + e.z * d.z;
    return {e.x - radial * d.x, e.y - radial * d.y, e.z - radial * d.z};
}

// The direction psi off the cone's axis at azimuth chi about it.
vec cone_direction(const frame& cone, double sps, double cps, double cos_chi, double sin_chi)
{
    const double a1 = sps * cos_chi, a2 = sps * sin_chi;
    return {a1 * cone.x.x + a2 * cone.y.x + cps * cone.z.x,
            a1 * cone.x.y + a2 * cone.y.y + cps * cone.z.y,
            a1 * cone.x.z + a2 * cone.y.z + cps * cone.z.z};
}

// The feed's power outside the cone of half-angle half (radians), its
// axis off the feed's, from the far end by its own rule on rings of the
// grid's theta step, the field as the cone's integration takes it.
double tilted_power_beyond(const far_field& feed, std::size_t sample, const frame& fr,
                           const frame& cone, double half)
{
    const feed_grid grid = grid_of(feed, sample, full_pi);
    const std::vector<double> w = weights_to_end(grid.nt, grid.ht, half);
    double beyond = 0;
    for (std::size_t i = 0; i < grid.nt; ++i) {
        if (w[i] == 0.0)
            continue;
        const double psi = static_cast<double>(i) * grid.ht;
        const double sps = std::sin(psi), cps = std::cos(psi);
        double ring = 0;
        for (std::size_t j = 0; j < grid.np; ++j) {
            const double chi = static_cast<double>(j) * grid.hp;
            const vec d = cone_direction(cone, sps, cps, std::cos(chi), std::sin(chi));
            double theta = 0, fz = 0;
            const cvec e = field_toward(grid, fr, d, theta, fz);
            ring += std::norm(e.x) + std::norm(e.y) + std::norm(e.z);
        }
        beyond += w[i] * sps * grid.hp * ring;
    }
    return beyond;
}

// The same with the feed along the cone's axis from its samples, which
// the rings then are.
double power_beyond(const far_field& feed, std::size_t sample, const feed_grid& cone_grid,
                    const frame& fr, const frame& cone, double half, bool along_axis)
{
    if (along_axis)
        return rings_power(feed, sample, cone_grid,
                           weights_to_end(cone_grid.nt, cone_grid.ht, half));
    return tilted_power_beyond(feed, sample, fr, cone, half);
}

void gather(std::vector<cplx>& rings, double theta, double h, cplx c)
{
    const double s = theta / h;
    const std::size_t k = static_cast<std::size_t>(s);
    const double frac = s - static_cast<double>(k);
    if (k + 1 >= rings.size())
        rings.resize(k + 2);
    rings[k] += (1 - frac) * c;
    rings[k + 1] += frac * c;
}

// The phase a ray gains, against the ray on the feed's axis, when the feed sits z wavelengths
// along that axis; u is 1 - cos(theta).
cplx turn(double z, double u) { return std::polar(1.0, -two_pi * z * u); }

}  // namespace

far_field two_cut_sphere(const feed_fields& f, feed_sense sense, double phi_step)
{
    std::vector<double> degrees;
    for (double t : f.theta)
        degrees.push_back(t * 180 / full_pi);
    const double no_freq = std::nan("");
    const bool circular = sense == feed_sense::right || sense == feed_sense::left;
    far_field s = circular ? bor1_circular_field(degrees, f.A, f.B, phi_step, no_freq,
                                                 sense == feed_sense::right)
                           : bor1_field(degrees, f.A, f.B, phi_step, no_freq);
    // The plane fields' phases go with e^{-i w t}.
    s.convention = time_sign::minus_jwt;
    return s;
}

offset_aperture reflect_feed(const far_field& feed, std::size_t sample, const offset_dish& dish,
                             const offset_geometry& g, feed_sense sense, double shadow)
{
    const double half = g.half_angle * rad_per_deg;
    const double reach = half + std::fabs(g.feed_tilt - g.cone_axis) * rad_per_deg;
    const feed_grid grid = grid_of(feed, sample, reach);
    const frame fr = tilted(g.feed_tilt * rad_per_deg);
    const frame cone = tilted(g.cone_axis * rad_per_deg);
    cplx co_v[2], cross_v[2];
    sense_vectors(sense, co_v, cross_v);

    offset_aperture a;
    a.diameter = dish.dish;
    a.focal = dish.focal;
    a.area = full_pi * dish.dish * dish.dish / 4;
    a.total_power = grid_power(feed, sample, grid);
    // Rings every step of the feed's grid, but for a dish so deep that the
    // rule's samples past the rim reach the parent's axis beyond the
    // opening, where the surface is at infinity: there steps of their own
    // that end on the rim.
    double ring_step = grid.ht;
    std::vector<double> wr = integral_weights(grid.nt, ring_step, shadow * rad_per_deg, half);
    const double opening = full_pi - g.cone_axis * rad_per_deg;
    if (!wr.empty() && half > 0 &&
        static_cast<double>(wr.size() - 1) * ring_step >= opening - opening_margin) {
        const double steps = std::max(2.0, std::ceil(half / grid.ht));
        ring_step = half / steps;
        wr = integral_weights(static_cast<std::size_t>(steps) + 1, ring_step, shadow * rad_per_deg,
                              half);
    }
    const std::size_t points = wr.size() * grid.np;
    for (std::vector<double>* v : {&a.x, &a.y, &a.u, &a.w, &a.rho})
        v->reserve(points);
    a.co.reserve(points);
    a.cross.reserve(points);
    std::vector<double> cos_chi(grid.np), sin_chi(grid.np);
    for (std::size_t j = 0; j < grid.np; ++j) {
        cos_chi[j] = std::cos(static_cast<double>(j) * grid.hp);
        sin_chi[j] = std::sin(static_cast<double>(j) * grid.hp);
    }
    for (std::size_t i = 0; i < wr.size(); ++i) {
        const double psi = static_cast<double>(i) * ring_step;
        const double sps = std::sin(psi), cps = std::cos(psi);
        for (std::size_t j = 0; j < grid.np; ++j) {
            const vec d = cone_direction(cone, sps, cps, cos_chi[j], sin_chi[j]);
            double theta = 0, fz = 0;
            const cvec e = field_toward(grid, fr, d, theta, fz);
            const double norm = std::sqrt(2 - 2 * d.z);
            const vec n{d.x / norm, d.y / norm, (d.z - 1) / norm};
            const cplx ne = 2.0 * (n.x * e.x + n.y * e.y + n.z * e.z);
            const cplx rx = ne * n.x - e.x, ry = ne * n.y - e.y;
            const double rho = 2 * dish.focal / (1 - d.z);
            const double w = wr[i] * sps * grid.hp;
            const cplx co = std::conj(co_v[0]) * rx + std::conj(co_v[1]) * ry;
            const cplx cross = std::conj(cross_v[0]) * rx + std::conj(cross_v[1]) * ry;
            a.x.push_back(rho * d.x);
            a.y.push_back(rho * d.y);
            a.u.push_back(1 - fz);
            a.w.push_back(w);
            a.rho.push_back(rho);
            a.co.push_back(co);
            a.cross.push_back(cross);
            a.cone_power += w * (std::norm(co) + std::norm(cross));
            gather(a.rings, theta, grid.ht, co * rho * w);
        }
    }
    while (a.rings.size() > 1 && a.rings.back() == cplx(0))
        a.rings.pop_back();
    for (std::size_t k = 0; k < a.rings.size(); ++k)
        a.ring_u.push_back(1 - std::cos(static_cast<double>(k) * grid.ht));
    if (!(a.cone_power > 0))
        throw feed_error("the feed sends no power into the dish");
    // The rule over the whole sphere that crosses a hard edge on the rim
    // can give the cone more than the whole, or less: there the power is
    // the cone's and the rest's from the far end, each by its own rule.
    // With the feed along the cone's axis a smooth field's two agree
    // within the rules' error, split_tolerance on a grid of 1 degree and
    // as the fourth power of a coarser step, and keep the whole; a feed
    // tilted off it takes the split only where the cone holds more than
    // the whole.
    const bool along_axis = g.feed_tilt == g.cone_axis;
    if (along_axis || a.cone_power > a.total_power) {
        const double beyond =
            std::fmax(power_beyond(feed, sample, grid, fr, cone, half, along_axis), 0.0);
        const double split = a.cone_power + beyond;
        const double tolerance =
            split_tolerance * std::fmax(1.0, std::pow(grid.ht / rad_per_deg, 4));
        if (a.cone_power > a.total_power ||
            std::fabs(split - a.total_power) > tolerance * a.total_power)
            a.total_power = split;
    }
    return a;
}

double offset_best_position(const offset_aperture& a)
{
    std::vector<double> phase(a.rings.size());
    for (std::size_t k = 0; k < a.rings.size(); ++k) {
        phase[k] = std::arg(a.rings[k]);
        if (k > 0)
            phase[k] += two_pi * std::round((phase[k - 1] - phase[k]) / two_pi);
    }
    return best_position(a.rings.data(), a.ring_u.data(), phase.data(), a.rings.size(),
                         search_reach(a.focal));
}

offset_row offset_row_at(const offset_aperture& a, double z)
{
    const double centre = offset_best_position(a);
    const double step = a.ring_u.size() > 1 ? std::acos(1 - a.ring_u[1]) : 0;
    if (2 * full_pi * std::fabs(z - centre) * step > max_turn)
        throw feed_error("the feed position " + short_text(z) + " wavelengths is too far from the "
                         "phase centre " + fixed_text(centre, 3) +
                         " for the offset analysis to resolve its phase");
    cplx sum = 0;
    double co_abs = 0, co_power = 0;
    for (std::size_t p = 0; p < a.co.size(); ++p) {
        sum += a.co[p] * a.rho[p] * a.w[p] * turn(z, a.u[p]);
        co_abs += std::abs(a.co[p]) * a.rho[p] * a.w[p];
        co_power += std::norm(a.co[p]) * a.w[p];
    }
    offset_row r;
    r.phase_center = z;
    r.spillover = a.cone_power / a.total_power;
    r.polarization = co_power / a.cone_power;
    r.taper = co_abs * co_abs / (a.area * co_power);
    r.phase = std::fmin(std::norm(sum) / (co_abs * co_abs), 1.0);
    r.aperture = std::norm(sum) / (a.area * a.total_power);
    // A hard edge within a step of the rim: the cubic of the step across
    // it lifts the field's integrals, and so the taper above 1 and the
    // aperture efficiency above what any illumination gives. The taper is
    // then 1 and the aperture efficiency the product of the factors.
    if (r.taper > 1) {
        r.taper = 1;
        r.aperture = r.spillover * r.polarization * r.phase;
    }
    if (!(r.aperture > 0) || !(co_power > 0))
        throw feed_error("the aperture efficiency of the offset dish is zero");
    return r;
}

std::vector<double> offset_aperture_against_position(const offset_aperture& a,
                                                     const std::vector<double>& z)
{
    std::vector<double> out;
    // Works on the rings and not the single rays, which keeps many positions cheap; the values can
    // differ slightly from the aperture of offset_row_at.
    for (cplx s : shifted_sums(a.rings.data(), a.ring_u.data(), a.rings.size(), z))
        out.push_back(std::norm(s) / (a.area * a.total_power));
    return out;
}

aperture_points offset_points(const offset_aperture& a, double z)
{
    aperture_points p;
    p.x = a.x;
    p.y = a.y;
    p.diameter = a.diameter;
    p.power = a.cone_power;
    p.co.resize(a.co.size());
    p.cross.resize(a.co.size());
    for (std::size_t i = 0; i < a.co.size(); ++i) {
        // The weight, distance and shift go into each point, so the plain sum of p.co is the sum
        // that offset_row_at forms.
        const cplx t = a.rho[i] * a.w[i] * turn(z, a.u[i]);
        p.co[i] = a.co[i] * t;
        p.cross[i] = a.cross[i] * t;
    }
    return p;
}
