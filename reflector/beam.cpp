#include "reflector/beam.h"

#include <algorithm>
#include <cmath>

#include "farfield/plane_cut.h"
#include "model/constants.h"
#include "model/fixed_text.h"
#include "reflector/integrals.h"

const double beam_plane_phi[beam_planes] = {0, 45, 90};

namespace {

using cplx = std::complex<double>;

constexpr double two_pi = 2 * full_pi;
constexpr double deg_per_rad = 180 / full_pi;
constexpr double half_power_db = -3.0102999566398120;  // 10 log10(1/2)
constexpr int power_rings = 33;   // Simpson nodes in sin(angle) of the beam efficiency
constexpr int power_planes = 16;  // planes of it
constexpr int samples_per_width = 16;  // cut samples in lambda / D
// The points are gathered onto a line across each plane in steps this
// fraction of a wavelength: the gathering's own spectrum, sinc^2, is taken
// out again, and its first alias, at 1 / dt, is (s dt)^2 down.
constexpr double line_step = 0.04;
// At most this many steps across a plane: a dish of thousands of
// wavelengths takes longer steps, whose alias, (12 / D) (D / 16384) down in
// s dt, stays as far below.
constexpr double max_line_steps = 16384;
// Samples either side of the axis in a cut: 192 for any dish of more than
// 24 wavelengths.
constexpr double max_cut_steps = 1e6;

double obliquity(double s) { return (1 + std::sqrt(1 - s * s)) / 2; }

// The sines of the cut's angles, evenly spaced over -reach..reach.
std::vector<double> cut_sines(double diameter)
{
    const double reach = beam_reach(diameter);
    const double steps = std::ceil(reach / beam_step(diameter));
    if (!(steps >= 1 && steps <= max_cut_steps))
        throw feed_error("the dish of " + short_text(diameter) +
                         " wavelengths is outside the sizes whose beam can be sampled");
    const long half = static_cast<long>(steps);
    std::vector<double> s;
    for (long n = -half; n <= half; ++n)
        s.push_back(reach * static_cast<double>(n) / static_cast<double>(half));
    return s;
}

beam_cuts empty_cuts(double diameter)
{
    beam_cuts c;
    c.diameter = diameter;
    for (double s : cut_sines(diameter))
        c.angle.push_back(std::asin(s) * deg_per_rad);
    return c;
}

// The points gathered, linearly, onto the line of steps t0 + k dt across
// the plane phi.
struct line_source {
    double t0 = 0, dt = line_step;
    std::vector<double> t;
    std::vector<cplx> co, cross;
};

line_source projected(const aperture_points& a, double phi_deg)
{
    const double phi = phi_deg / deg_per_rad;
    const double c = std::cos(phi), sn = std::sin(phi);
    line_source l;
    std::vector<double> proj(a.x.size());
    double lo = 0, hi = 0;
    for (std::size_t p = 0; p < proj.size(); ++p) {
        proj[p] = a.x[p] * c + a.y[p] * sn;
        lo = p == 0 || proj[p] < lo ? proj[p] : lo;
        hi = p == 0 || proj[p] > hi ? proj[p] : hi;
    }
    l.dt = std::fmax(line_step, (hi - lo) / max_line_steps);
    l.t0 = std::floor(lo / l.dt) * l.dt;
    const std::size_t bins = static_cast<std::size_t>(std::ceil((hi - l.t0) / l.dt)) + 2;
    l.co.assign(bins, 0);
    l.cross.assign(bins, 0);
    for (std::size_t p = 0; p < proj.size(); ++p) {
        const double at = (proj[p] - l.t0) / l.dt;
        const std::size_t k = std::min(static_cast<std::size_t>(at), bins - 2);
        const double frac = at - static_cast<double>(k);
        l.co[k] += (1 - frac) * a.co[p];
        l.co[k + 1] += frac * a.co[p];
        l.cross[k] += (1 - frac) * a.cross[p];
        l.cross[k + 1] += frac * a.cross[p];
    }
    for (std::size_t k = 0; k < bins; ++k)
        l.t.push_back(l.t0 + static_cast<double>(k) * l.dt);
    return l;
}

// sinc^2(s dt), the gathering's spectrum.
double gathering(double s, double dt)
{
    const double x = full_pi * s * dt;
    return x == 0 ? 1.0 : (std::sin(x) / x) * (std::sin(x) / x);
}

// The line's sums of co and cross turned by exp(-i 2 pi s t) at s =
// first, first + step, ..., count of them, each turn from the last by one
// more, the gathering taken out.
void turned(const line_source& l, double first, double step, std::size_t count,
            std::vector<cplx>& co, std::vector<cplx>& cross)
{
    const std::size_t m = l.t.size();
    std::vector<double> tr(m), ti(m), sr(m), si(m);
    for (std::size_t p = 0; p < m; ++p) {
        tr[p] = std::cos(-two_pi * first * l.t[p]);
        ti[p] = std::sin(-two_pi * first * l.t[p]);
        sr[p] = std::cos(-two_pi * step * l.t[p]);
        si[p] = std::sin(-two_pi * step * l.t[p]);
    }
    co.assign(count, 0);
    cross.assign(count, 0);
    for (std::size_t n = 0; n < count; ++n) {
        double cr = 0, ci = 0, xr = 0, xi = 0;
        for (std::size_t p = 0; p < m; ++p) {
            const double ar = l.co[p].real(), ai = l.co[p].imag();
            const double br = l.cross[p].real(), bi = l.cross[p].imag();
            cr += ar * tr[p] - ai * ti[p];
            ci += ar * ti[p] + ai * tr[p];
            xr += br * tr[p] - bi * ti[p];
            xi += br * ti[p] + bi * tr[p];
            const double r = tr[p] * sr[p] - ti[p] * si[p];
            ti[p] = tr[p] * si[p] + ti[p] * sr[p];
            tr[p] = r;
        }
        const double g = gathering(first + step * static_cast<double>(n), l.dt);
        co[n] = cplx(cr, ci) / g;
        cross[n] = cplx(xr, xi) / g;
    }
}

std::vector<double> projections(const aperture_points& a, double phi_deg)
{
    const double phi = phi_deg / deg_per_rad;
    const double c = std::cos(phi), s = std::sin(phi);
    std::vector<double> proj(a.x.size());
    for (std::size_t p = 0; p < proj.size(); ++p)
        proj[p] = a.x[p] * c + a.y[p] * s;
    return proj;
}

double co_power_at(const aperture_points& a, const std::vector<double>& proj, double s)
{
    cplx sum = 0;
    for (std::size_t p = 0; p < proj.size(); ++p)
        sum += a.co[p] * std::polar(1.0, -two_pi * s * proj[p]);
    return std::norm(sum) * obliquity(s) * obliquity(s);
}

// The vertex of the parabola through (-d, lo), (0, mid), (d, hi), as an
// offset from the middle.
double vertex(double lo, double mid, double hi, double d)
{
    const double bend = lo - 2 * mid + hi;
    if (!(bend != 0))
        return 0;
    return std::clamp(0.5 * d * (lo - hi) / bend, -d, d);
}

double db_of(double power, double peak) { return 10 * std::log10(power / peak); }

struct side {
    std::optional<double> half;   // sine at half power
    std::optional<double> null;   // sine at the first null
    std::optional<double> lobe;   // dB of the first side lobe
};

// The cubic through the four levels y at s0 + 0, 1, 2, 3 steps, at t steps.
double cubic(const double y[4], double t)
{
    return -y[0] * (t - 1) * (t - 2) * (t - 3) / 6 + y[1] * t * (t - 2) * (t - 3) / 2 -
           y[2] * t * (t - 1) * (t - 3) / 2 + y[3] * t * (t - 1) * (t - 2) / 6;
}

// Where the levels (dB) cross level between samples i and i + 1, by the
// cubic through the four nearest, halved to a millionth of a step.
double crossing(const std::vector<double>& s, const std::vector<double>& db, long i, double level)
{
    const long n = static_cast<long>(db.size());
    const long first = std::clamp(i - 1, 0L, n - 4);
    const double y[4] = {db[first], db[first + 1], db[first + 2], db[first + 3]};
    double lo = static_cast<double>(i - first), hi = lo + 1;
    const bool rising = y[static_cast<long>(hi)] > y[static_cast<long>(lo)];
    for (int k = 0; k < 20; ++k) {
        const double mid = (lo + hi) / 2;
        ((cubic(y, mid) < level) == rising ? lo : hi) = mid;
    }
    return s[first] + (s[1] - s[0]) * (lo + hi) / 2;
}

// The least |field| between samples i - 1 and i + 1, by golden sections of
// the cubic through the four samples about i.
double null_at(const std::vector<double>& s, const std::vector<cplx>& v, long i)
{
    const long n = static_cast<long>(v.size());
    const long first = std::clamp(i - 1, 0L, n - 4);
    double re[4], im[4];
    for (int k = 0; k < 4; ++k) {
        re[k] = v[first + k].real();
        im[k] = v[first + k].imag();
    }
    auto power = [&](double t) {
        const double a = cubic(re, t), b = cubic(im, t);
        return a * a + b * b;
    };
    const double g = (std::sqrt(5.0) - 1) / 2;
    double lo = static_cast<double>(i - 1 - first), hi = lo + 2;
    for (int k = 0; k < 60; ++k) {
        const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        (power(a) < power(b) ? hi : lo) = power(a) < power(b) ? b : a;
    }
    return s[first] + (s[1] - s[0]) * (lo + hi) / 2;
}

// Walking from the peak k by dir (+1 or -1) through the field v and its
// powers p.
side walk(const std::vector<double>& s, const std::vector<cplx>& v, const std::vector<double>& p,
          std::size_t k, int dir)
{
    side out;
    const long n = static_cast<long>(p.size());
    long i = static_cast<long>(k);
    std::vector<double> db(p.size());
    for (std::size_t j = 0; j < p.size(); ++j)
        db[j] = p[j] > 0 ? db_of(p[j], p[k]) : -400;
    // The top of the beam between the samples.
    double top = 0;
    if (i > 0 && i + 1 < n)
        top = -0.125 * (db[i + 1] - db[i - 1]) * (db[i + 1] - db[i - 1]) /
              std::fmin(db[i - 1] + db[i + 1], -1e-300);
    auto next = [&](long j) { return j + dir >= 0 && j + dir < n; };
    while (next(i) && db[i + dir] >= top + half_power_db)
        i += dir;
    if (!next(i) || n < 4)
        return out;
    out.half = crossing(s, db, std::min(i, i + dir), top + half_power_db);
    i += dir;
    while (next(i) && p[i + dir] < p[i])
        i += dir;
    if (!next(i))
        return out;
    out.null = null_at(s, v, i);
    while (next(i) && p[i + dir] >= p[i])
        i += dir;
    if (!next(i))
        return out;
    const double lo = db[i - 1], mid = db[i], hi = db[i + 1];
    out.lobe = mid + 0.25 * vertex(lo, mid, hi, 1.0) * (hi - lo) - top;
    return out;
}

double angle_of(double s) { return std::asin(s) * deg_per_rad; }

std::vector<double> powers(const std::vector<cplx>& v)
{
    std::vector<double> p;
    for (cplx x : v)
        p.push_back(std::norm(x));
    return p;
}

std::size_t peak_index(const std::vector<double>& p)
{
    return static_cast<std::size_t>(std::max_element(p.begin(), p.end()) - p.begin());
}

plane_figures plane_of(const std::vector<double>& s, const std::vector<cplx>& co)
{
    plane_figures f;
    const std::vector<double> p = powers(co);
    const std::size_t k = peak_index(p);
    if (!(p[k] > 0))
        return f;
    const side right = walk(s, co, p, k, 1), left = walk(s, co, p, k, -1);
    if (right.half && left.half)
        f.hpbw = angle_of(*right.half) - angle_of(*left.half);
    if (right.null && left.null)
        f.first_null = (angle_of(*right.null) - angle_of(*left.null)) / 2;
    if (right.lobe && left.lobe)
        f.side_lobe = std::max(*right.lobe, *left.lobe);
    return f;
}

beam_figures figures_of(const beam_cuts& c)
{
    std::vector<double> s;
    for (double a : c.angle)
        s.push_back(std::sin(a / deg_per_rad));
    beam_figures f;
    f.e_plane = plane_of(s, c.co[0]);
    f.h_plane = plane_of(s, c.co[beam_planes - 1]);
    const double peak = co_peak(c);
    if (!(peak > 0))
        return f;
    double cross = 0;
    for (int q = 0; q < beam_planes; ++q) {
        const std::vector<double> p = powers(c.cross[q]);
        const std::size_t k = peak_index(p);
        if (q == beam_planes - 1 && p[k] > 1e-20 * peak * peak)
            f.cross_h_db = db_of(p[k], peak * peak);
        if (p[k] > cross) {
            cross = p[k];
            f.cross_peak_angle = c.angle[k];
            f.cross_peak_phi = beam_plane_phi[q];
        }
    }
    if (cross > 1e-20 * peak * peak)
        f.cross_peak_db = db_of(cross, peak * peak);
    const std::vector<double> ph = powers(c.co[beam_planes - 1]);
    const std::size_t k = peak_index(ph);
    f.peak_angle_h = c.angle[k];
    if (k > 0 && k + 1 < ph.size())
        f.peak_angle_h =
            angle_of(s[k] + vertex(db_of(ph[k - 1], ph[k]), 0, db_of(ph[k + 1], ph[k]),
                                   s[1] - s[0]));
    return f;
}

// The disc's radius for the beam efficiency: the mean first null.
std::optional<double> null_radius(const beam_figures& f)
{
    if (!f.e_plane.first_null || !f.h_plane.first_null)
        return std::nullopt;
    return std::sin((*f.e_plane.first_null + *f.h_plane.first_null) / 2 / deg_per_rad);
}

double point_beam_power(const aperture_points& a, double radius)
{
    const double h = radius / (power_rings - 1);
    const std::vector<double> w = integral_weights(power_rings, h, 0, radius);
    double total = 0;
    std::vector<cplx> co, cross;
    for (int q = 0; q < power_planes; ++q) {
        turned(projected(a, 360.0 * q / power_planes), 0, h, w.size(), co, cross);
        for (std::size_t i = 0; i < w.size(); ++i)
            total += w[i] * (static_cast<double>(i) * h) * (std::norm(co[i]) + std::norm(cross[i]));
    }
    return total * two_pi / power_planes;
}

void bessel_sums(const aperture_rings& a, double s, cplx& h0, cplx& h2)
{
    h0 = 0;
    h2 = 0;
    for (std::size_t i = 0; i < a.r.size(); ++i) {
        const double x = two_pi * a.r[i] * s;
        h0 += a.c0[i] * std::cyl_bessel_j(0.0, x);
        h2 += a.c2[i] * std::cyl_bessel_j(2.0, x);
    }
}

double ring_beam_power(const aperture_rings& a, double radius)
{
    const double h = radius / (power_rings - 1);
    const std::vector<double> w = integral_weights(power_rings, h, 0, radius);
    double total = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double s = static_cast<double>(i) * h;
        cplx h0, h2;
        bessel_sums(a, s, h0, h2);
        total += w[i] * s * 8 * full_pi * full_pi * full_pi * (std::norm(h0) + std::norm(h2));
    }
    return total;
}

// Moves the phi = 90 peak by parabolas through direct evaluations.
double refined_peak(const aperture_points& a, double angle, double step)
{
    const std::vector<double> proj = projections(a, 90);
    double s = std::sin(angle / deg_per_rad);
    for (double d : {step / 4, step / 16, step / 64}) {
        const double mid = co_power_at(a, proj, s);
        if (!(mid > 0))
            break;
        s += vertex(db_of(co_power_at(a, proj, s - d), mid), 0,
                    db_of(co_power_at(a, proj, s + d), mid), d);
    }
    return angle_of(s);
}

}  // namespace

double beam_reach(double diameter) { return std::min(0.5, 12.0 / diameter); }

double beam_step(double diameter) { return 1.0 / (samples_per_width * diameter); }

double co_peak(const beam_cuts& c)
{
    double peak = 0;
    for (int q = 0; q < beam_planes; ++q)
        for (cplx v : c.co[q])
            peak = std::fmax(peak, std::abs(v));
    return peak;
}

double beam_db(std::complex<double> v, double peak)
{
    const double m = std::abs(v);
    // 200 dB down is the rounding of a field that cancels: none.
    return m > 1e-10 * peak && peak > 0 ? 20 * std::log10(m / peak) : level_floor;
}

dish_beam point_beam(const aperture_points& a)
{
    dish_beam b;
    b.cuts = empty_cuts(a.diameter);
    const std::vector<double> s = cut_sines(a.diameter);
    for (int q = 0; q < beam_planes; ++q) {
        turned(projected(a, beam_plane_phi[q]), s.front(), s[1] - s[0], s.size(), b.cuts.co[q],
               b.cuts.cross[q]);
        for (std::size_t n = 0; n < s.size(); ++n) {
            b.cuts.co[q][n] *= obliquity(s[n]);
            b.cuts.cross[q][n] *= obliquity(s[n]);
        }
    }
    b.figures = figures_of(b.cuts);
    b.figures.peak_angle_h = refined_peak(a, b.figures.peak_angle_h, s[1] - s[0]);
    if (std::optional<double> r = null_radius(b.figures))
        b.figures.beam_efficiency = point_beam_power(a, *r) / a.power;
    return b;
}

dish_beam ring_beam(const aperture_rings& a)
{
    dish_beam b;
    b.cuts = empty_cuts(a.diameter);
    const std::vector<double> s = cut_sines(a.diameter);
    const std::size_t n = s.size(), mid = n / 2;
    for (int q = 0; q < beam_planes; ++q) {
        b.cuts.co[q].assign(n, 0);
        b.cuts.cross[q].assign(n, 0);
    }
    for (std::size_t i = mid; i < n; ++i) {
        cplx h0, h2;
        bessel_sums(a, s[i], h0, h2);
        for (int q = 0; q < beam_planes; ++q) {
            const double phi = beam_plane_phi[q] / deg_per_rad;
            const cplx co = two_pi * (h0 - std::cos(2 * phi) * h2) * obliquity(s[i]);
            const cplx cross = -two_pi * std::sin(2 * phi) * h2 * obliquity(s[i]);
            b.cuts.co[q][i] = b.cuts.co[q][n - 1 - i] = co;
            b.cuts.cross[q][i] = b.cuts.cross[q][n - 1 - i] = cross;
        }
    }
    b.figures = figures_of(b.cuts);
    if (std::optional<double> r = null_radius(b.figures))
        b.figures.beam_efficiency = ring_beam_power(a, *r) / a.power;
    return b;
}
