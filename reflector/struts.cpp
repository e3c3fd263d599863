#include "reflector/struts.h"

#include <cmath>
#include <limits>

#include "model/constants.h"

namespace {

constexpr double two_pi = 2 * full_pi;
constexpr double edge_tolerance = 1e-7;  // of the arc's bracket: where its halving stops
constexpr double edge_inside = 1e-9;     // below the plane wave's bound, the edge is the bound

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// One leg in the plane y = 0: from its hub point a along d for length,
// of radius radius; the dish's focal length.
struct leg {
    double a[3];
    double d[3];
    double length;
    double radius;
    double focal;
};

leg leg_of(const strut_setup& s, double focal)
{
    leg g{{s.hub_radius, 0, focal}, {}, 0, s.width / 2, focal};
    const double b[3] = {s.foot_radius, 0, s.foot_radius * s.foot_radius / (4 * focal)};
    for (int k = 0; k < 3; ++k)
        g.d[k] = b[k] - g.a[k];
    g.length = std::sqrt(dot(g.d, g.d));
    for (double& x : g.d)
        x /= g.length;
    return g;
}

// Whether p + s e, s in [0, s_max], meets the leg: within its radius of
// the axis, between its flat ends.
bool meets(const leg& g, const double p[3], const double e[3], double s_max)
{
    const double w[3] = {p[0] - g.a[0], p[1] - g.a[1], p[2] - g.a[2]};
    double lo = 0, hi = s_max;
    const double wd = dot(w, g.d), ed = dot(e, g.d);
    if (ed != 0) {
        const double s1 = -wd / ed, s2 = (g.length - wd) / ed;
        lo = std::fmax(lo, std::fmin(s1, s2));
        hi = std::fmin(hi, std::fmax(s1, s2));
    } else if (wd < 0 || wd > g.length) {
        return false;
    }
    if (lo > hi)
        return false;
    double u[3], v[3];
    cross(w, g.d, u);
    cross(e, g.d, v);
    const double qa = dot(v, v), qb = 2 * dot(u, v), qc = dot(u, u) - g.radius * g.radius;
    if (qa == 0)
        return qc <= 0;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return false;
    const double root = std::sqrt(disc);
    lo = std::fmax(lo, (-qb - root) / (2 * qa));
    hi = std::fmin(hi, (-qb + root) / (2 * qa));
    return lo <= hi;
}

// The dish point of one ring: theta's sine and cosine and the distance r
// from the focus.
struct ring {
    double sin_t, cos_t, r;
};

// The reflected ray, from the dish point up along the axis.
bool plane_wave_hit(const leg& g, const ring& q, double psi)
{
    const double rho = q.r * q.sin_t;
    const double p[3] = {rho * std::cos(psi), rho * std::sin(psi), g.focal - q.r * q.cos_t};
    const double up[3] = {0, 0, 1};
    return meets(g, p, up, std::numeric_limits<double>::infinity());
}

// The ray from the focus to the dish point.
bool spherical_wave_hit(const leg& g, const ring& q, double psi)
{
    const double e[3] = {q.sin_t * std::cos(psi), q.sin_t * std::sin(psi), -q.cos_t};
    const double focus[3] = {0, 0, g.focal};
    return meets(g, focus, e, q.r);
}

// The largest psi in [0, hi] still hit, the hits one arc from psi = 0.
template <class Hit>
double arc_edge(Hit hit, double hi)
{
    if (hit(hi))
        return hi;
    double lo = 0;
    const double stop = hi * edge_tolerance;
    while (hi - lo > stop) {
        const double mid = (lo + hi) / 2;
        if (hit(mid))
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

// Beyond asin(limit) nothing is hit; a quarter turn where limit >= 1.
double arc_bound(double limit)
{
    return limit >= 1 ? full_pi / 2 : std::fmin(full_pi / 2, 1.01 * std::asin(limit));
}

ring ring_of(double focal, double theta)
{
    const double c = std::cos(theta);
    return {std::sin(theta), c, 2 * focal / (1 + c)};
}

double half_width(const leg& g, const strut_setup& s, const ring& q)
{
    // The reflected ray at psi passes the leg's plane at rho sin(psi); the
    // ray from the focus at psi meets no point of the leg nearer the axis
    // than the hub less the leg's radius, out of the plane by that much
    // times sin(psi) at least.
    // Along the leg's length, away from its ends, that bound is the edge.
    double edge = 0;
    if (plane_wave_hit(g, q, 0)) {
        const double limit = g.radius / (q.r * q.sin_t);
        const double bound = limit >= 1 ? full_pi / 2 : std::asin(limit);
        if (limit < 1 && plane_wave_hit(g, q, bound * (1 - edge_inside)))
            edge = bound;
        else
            edge = arc_edge([&](double psi) { return plane_wave_hit(g, q, psi); }, bound);
    }
    if (spherical_wave_hit(g, q, 0)) {
        const double nearest = s.hub_radius - g.radius;
        const double sph = arc_edge([&](double psi) { return spherical_wave_hit(g, q, psi); },
                                    arc_bound(g.radius / nearest));
        edge = std::fmax(edge, sph);
    }
    return edge;
}

}  // namespace

bool in_leg_shadow(const strut_setup& s, double focal, double theta, double psi)
{
    const leg g = leg_of(s, focal);
    const ring q = ring_of(focal, theta);
    return spherical_wave_hit(g, q, psi) || plane_wave_hit(g, q, psi);
}

double leg_shadow_half_width(const strut_setup& s, double focal, double theta)
{
    return half_width(leg_of(s, focal), s, ring_of(focal, theta));
}

void strut_ring_shadow(const strut_setup& s, double focal, const double* theta, std::size_t m,
                       std::vector<double>& flat, std::vector<double>& cos2)
{
    // The sum of cos 2 phi_n over equally spaced legs vanishes for three or more.
    const double phi0 = s.phi_deg * full_pi / 180;
    const double legs_cos2 = s.count == 1 ? std::cos(2 * phi0)
                             : s.count == 2 ? 2 * std::cos(2 * phi0)
                                            : 0.0;
    const leg g = leg_of(s, focal);
    flat.assign(m, 0.0);
    cos2.assign(m, 0.0);
    for (std::size_t i = 0; i < m; ++i) {
        const double half = half_width(g, s, ring_of(focal, theta[i]));
        if (half == 0)
            continue;
        if (2 * half * s.count >= two_pi) {
            flat[i] = two_pi;
            continue;
        }
        flat[i] = 2 * half * s.count;
        cos2[i] = std::sin(2 * half) * legs_cos2;
    }
}
