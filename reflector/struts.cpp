#include "reflector/struts.h"

#include <cmath>
#include <limits>

#include "model/constants.h"

namespace {

constexpr double two_pi = 2 * full_pi;
constexpr int edge_halvings = 40;  // of the arc's half-width, from a quarter turn

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

bool segment_meets_leg(const double p[3], const double e[3], double s_max, const double a[3],
                       const double b[3], double radius)
{
    double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double length = std::sqrt(dot(d, d));
    for (double& x : d)
        x /= length;
    const double w[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    double lo = 0, hi = s_max;
    // Along the leg: 0 <= (w + s e) . d <= length.
    const double wd = dot(w, d), ed = dot(e, d);
    if (ed != 0) {
        double s1 = -wd / ed, s2 = (length - wd) / ed;
        lo = std::fmax(lo, std::fmin(s1, s2));
        hi = std::fmin(hi, std::fmax(s1, s2));
    } else if (wd < 0 || wd > length) {
        return false;
    }
    // Across it: |(w + s e) x d| <= radius.
    double u[3], v[3];
    cross(w, d, u);
    cross(e, d, v);
    const double qa = dot(v, v), qb = 2 * dot(u, v), qc = dot(u, u) - radius * radius;
    if (qa == 0) {
        if (qc > 0)
            return false;
    } else {
        const double disc = qb * qb - 4 * qa * qc;
        if (disc < 0)
            return false;
        const double root = std::sqrt(disc);
        lo = std::fmax(lo, (-qb - root) / (2 * qa));
        hi = std::fmin(hi, (-qb + root) / (2 * qa));
    }
    return lo <= hi;
}

bool in_leg_shadow(const strut_setup& s, double focal, double theta, double psi)
{
    const double a[3] = {s.hub_radius, 0, focal};
    const double b[3] = {s.foot_radius, 0, s.foot_radius * s.foot_radius / (4 * focal)};
    const double r = 2 * focal / (1 + std::cos(theta));
    const double e[3] = {std::sin(theta) * std::cos(psi), std::sin(theta) * std::sin(psi),
                         -std::cos(theta)};
    const double focus[3] = {0, 0, focal};
    if (segment_meets_leg(focus, e, r, a, b, s.width / 2))
        return true;
    const double q[3] = {r * e[0], r * e[1], focal + r * e[2]};
    const double up[3] = {0, 0, 1};
    return segment_meets_leg(q, up, std::numeric_limits<double>::infinity(), a, b, s.width / 2);
}

double leg_shadow_half_width(const strut_setup& s, double focal, double theta)
{
    if (!in_leg_shadow(s, focal, theta, 0))
        return 0;
    double lo = 0, hi = full_pi / 2;
    if (in_leg_shadow(s, focal, theta, hi))
        return hi;
    for (int k = 0; k < edge_halvings; ++k) {
        const double mid = (lo + hi) / 2;
        if (in_leg_shadow(s, focal, theta, mid))
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

void strut_ring_shadow(const strut_setup& s, double focal, const double* theta, std::size_t m,
                       std::vector<double>& flat, std::vector<double>& cos2)
{
    // The sum of cos 2 phi_n over equally spaced legs vanishes for three or more.
    const double phi0 = s.phi_deg * full_pi / 180;
    const double legs_cos2 = s.count == 1 ? std::cos(2 * phi0)
                             : s.count == 2 ? 2 * std::cos(2 * phi0)
                                            : 0.0;
    flat.assign(m, 0.0);
    cos2.assign(m, 0.0);
    for (std::size_t i = 0; i < m; ++i) {
        const double half = leg_shadow_half_width(s, focal, theta[i]);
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
