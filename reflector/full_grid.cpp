#include "reflector/full_grid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "model/constants.h"
#include "model/fixed_text.h"
#include "reflector/cubic_spline.h"
#include "reflector/integrals.h"
#include "reflector/resample.h"
#include "reflector/uneven_grid.h"

namespace {

constexpr double rad_per_deg = full_pi / 180;
constexpr double phi_tolerance = 1e-6;  // degrees off the even phi grid taken as on it
constexpr int unscaled_exponent = 400;  // fields within 2^-400..2^400 need no scaling

using cplx = std::complex<double>;

[[noreturn]] void refuse(const far_field& f, const std::string& why)
{
    throw feed_error(f.source + ": " + why);
}

void check_theta(const far_field& f)
{
    const std::vector<double>& t = f.theta;
    if (t.size() < 2)
        refuse(f, "the grid has " + std::to_string(t.size()) + " theta; feedeff needs at least 2");
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!std::isfinite(t[i]) || (i > 0 && !(t[i] > t[i - 1])))
            refuse(f, "the grid's theta do not rise within 0 to 180 degrees");
    }
    if (!(t.front() == 0.0 && t.back() == 180.0))
        refuse(f, "the grid covers theta " + short_text(t.front()) + " to " +
                      short_text(t.back()) + " degrees; feedeff needs 0 to 180");
}

void check_phi(const far_field& f)
{
    const std::vector<double>& p = f.phi;
    if (p.size() < min_grid_phi)
        refuse(f, "the grid has " + std::to_string(p.size()) + " phi; a full grid needs at least " +
                      std::to_string(min_grid_phi) + ", every 45 degrees or closer");
    const double step = 360.0 / static_cast<double>(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        double expected = p.front() + step * static_cast<double>(i);
        if (!(std::fabs(p[i] - expected) <= phi_tolerance) || !(p.front() >= 0.0) ||
            !(p.front() < step))
            refuse(f, "the grid's phi do not cover 0 to 360 degrees evenly (phi " +
                          short_text(p[i]) + " where " + short_text(expected) +
                          " is expected of " + std::to_string(p.size()) + " even steps)");
    }
}

const field_sample& checked_sample(const far_field& f, std::size_t s)
{
    if (s >= f.samples.size())
        refuse(f, "there is no field sample " + std::to_string(s + 1));
    const field_sample& sample = f.samples[s];
    const std::size_t n = f.theta.size() * f.phi.size();
    if (sample.e_theta.size() != n || sample.e_phi.size() != n)
        refuse(f, "the field holds " + std::to_string(sample.e_theta.size()) + " and " +
                      std::to_string(sample.e_phi.size()) + " values for a grid of " +
                      std::to_string(n) + " points");
    return sample;
}

// 1, or where the field's squares could overflow or underflow, a power of
// two that brings the largest part of a field value near 1; feed_error
// when a value is out of range.
double scale_of(const far_field& f, const field_sample& s)
{
    // Four maxima, one of each part, so that no one chain of comparisons
    // holds the loop up.
    double peak_tr = 0.0, peak_ti = 0.0, peak_pr = 0.0, peak_pi = 0.0;
    bool finite = true;
    for (std::size_t i = 0; i < s.e_theta.size() && i < s.e_phi.size(); ++i) {
        const double tr = std::fabs(s.e_theta[i].real()), ti = std::fabs(s.e_theta[i].imag());
        const double pr = std::fabs(s.e_phi[i].real()), pi = std::fabs(s.e_phi[i].imag());
        finite &= (tr <= DBL_MAX) & (ti <= DBL_MAX) & (pr <= DBL_MAX) & (pi <= DBL_MAX);
        peak_tr = tr > peak_tr ? tr : peak_tr;
        peak_ti = ti > peak_ti ? ti : peak_ti;
        peak_pr = pr > peak_pr ? pr : peak_pr;
        peak_pi = pi > peak_pi ? pi : peak_pi;
    }
    const double peak = std::fmax(std::fmax(peak_tr, peak_ti), std::fmax(peak_pr, peak_pi));
    if (!finite)
        refuse(f, "a field value is out of range");
    if (!(peak > 0))
        return 1.0;
    int exponent;
    std::frexp(peak, &exponent);
    if (exponent > -unscaled_exponent && exponent < unscaled_exponent)
        return 1.0;
    return std::ldexp(1.0, -exponent);
}

// The weights of the trigonometric interpolation of the even phi grid at
// phi_deg: the sample itself where phi_deg is one of the grid's.
std::vector<double> phi_weights(const std::vector<double>& phi, double phi_deg)
{
    const std::size_t n = phi.size();
    std::vector<double> w(n, 0.0);
    for (std::size_t p = 0; p < n; ++p) {
        if (std::fabs(phi[p] - phi_deg) <= phi_tolerance) {
            w[p] = 1.0;
            return w;
        }
    }
    const double half_n = 0.5 * static_cast<double>(n);
    for (std::size_t p = 0; p < n; ++p) {
        double x = (phi_deg - phi[p]) * rad_per_deg;
        double d = std::sin(half_n * x) / (static_cast<double>(n) * std::sin(0.5 * x));
        w[p] = n % 2 == 0 ? d * std::cos(0.5 * x) : d;
    }
    return w;
}

// A cut of the grid at one phi: its co- and cross-polar fields on theta.
struct phi_cut {
    std::vector<cplx> co, cross;
};

// Everything worked out on the grid's own theta, e^{+jwt}, the levels
// relative to the largest co-polar field. The |m| = 1 part of the field is two BOR1 feeds, one along x (E_theta
// = ax cos phi, E_phi = -bx sin phi) and one along y (E_theta = ay sin phi,
// E_phi = by cos phi); the rest is the power outside them.
struct theta_parts {
    std::vector<cplx> ax, bx, ay, by;
    std::vector<double> power, rest, cross_peak;
    phi_cut cuts[3];  // E-plane, H-plane, 45 degrees
};

// Levels relative to the largest co-polar field of the grid.
void normalised(theta_parts& r, double k)
{
    for (std::vector<cplx>* part : {&r.ax, &r.bx, &r.ay, &r.by})
        for (cplx& v : *part)
            v *= k;
    for (std::vector<double>* power : {&r.power, &r.rest})
        for (double& v : *power)
            v *= k * k;
    for (double& v : r.cross_peak)
        v *= k;
    for (phi_cut& cut : r.cuts) {
        for (cplx& v : cut.co)
            v *= k;
        for (cplx& v : cut.cross)
            v *= k;
    }
}

// The sums over phi at each theta, in real arithmetic (std::complex's
// product checks every result for infinities, which these never are):
// E_theta and E_phi times cos phi and sin phi, whence the harmonics m = 1
// and -1 and the means of E_x and E_y.
struct phi_sums {
    std::vector<double> tc_r, tc_i, ts_r, ts_i, pc_r, pc_i, ps_r, ps_i;
    std::vector<double> power, co_max, cross_max;
    explicit phi_sums(std::size_t n)
        : tc_r(n), tc_i(n), ts_r(n), ts_i(n), pc_r(n), pc_i(n), ps_r(n), ps_i(n), power(n),
          co_max(n), cross_max(n)
    {
    }
};

// |k_x E_x + k_y E_y|^2 = kx |E_x|^2 + ky |E_y|^2 + 2 (c_r P - c_i Q), c =
// k_x conj(k_y), P + j Q = E_x conj(E_y): the squared magnitude of a
// polarisation's field without its complex product.
struct power_form {
    double kx, ky, cr, ci;
};

power_form power_form_of(polarisation pol, bool co)
{
    const time_sign plus = time_sign::plus_jwt;
    auto field = co ? co_polar : cross_polar;
    const cplx k0 = field(pol, {1.0, 0.0}, plus), k1 = field(pol, {0.0, 1.0}, plus);
    const cplx c = k0 * std::conj(k1);
    return {std::norm(k0), std::norm(k1), c.real(), c.imag()};
}

// Adds the phi cut at cos c, sin sn of E_theta, E_phi to the sums.
void add_cut(phi_sums& u, const cplx* e_theta, const cplx* e_phi, std::size_t n, double c,
             double sn, const power_form& co, const power_form& cross)
{
    for (std::size_t t = 0; t < n; ++t) {
        const double tr = e_theta[t].real(), ti = e_theta[t].imag();
        const double pr = e_phi[t].real(), pi = e_phi[t].imag();
        const double tcr = tr * c, tci = ti * c, tsr = tr * sn, tsi = ti * sn;
        const double pcr = pr * c, pci = pi * c, psr = pr * sn, psi = pi * sn;
        const double xr = tcr - psr, xi = tci - psi;  // E_x
        const double yr = tsr + pcr, yi = tsi + pci;  // E_y
        const double ax = xr * xr + xi * xi, ay = yr * yr + yi * yi;
        const double p = xr * yr + xi * yi, q = xi * yr - xr * yi;
        const double co_power = co.kx * ax + co.ky * ay + 2 * (co.cr * p - co.ci * q);
        const double cross_power = cross.kx * ax + cross.ky * ay + 2 * (cross.cr * p - cross.ci * q);
        u.tc_r[t] += tcr;
        u.tc_i[t] += tci;
        u.ts_r[t] += tsr;
        u.ts_i[t] += tsi;
        u.pc_r[t] += pcr;
        u.pc_i[t] += pci;
        u.ps_r[t] += psr;
        u.ps_i[t] += psi;
        u.power[t] += ax + ay;
        u.co_max[t] = co_power > u.co_max[t] ? co_power : u.co_max[t];
        u.cross_max[t] = cross_power > u.cross_max[t] ? cross_power : u.cross_max[t];
    }
}

// The field's values scaled, where the scale is not 1.
std::vector<cplx> scaled(const std::vector<cplx>& v, double scale)
{
    std::vector<cplx> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = v[i] * scale;
    return out;
}

// The cross-polar peaks of the cuts a two-cut form was read from beside
// phi = 0 and 90 (none of a grid) count with the sphere's own.
void add_other_cross_peaks(phi_sums& u, const far_field& f, const field_sample& s, double scale,
                           const power_form& co, const power_form& cross)
{
    const std::size_t nt = f.theta.size();
    if (f.other_phi.empty() || s.other_e_theta.size() != f.other_phi.size() * nt ||
        s.other_e_phi.size() != s.other_e_theta.size())
        return;
    const std::vector<cplx> e_theta = scaled(s.other_e_theta, scale);
    const std::vector<cplx> e_phi = scaled(s.other_e_phi, scale);
    for (std::size_t c = 0; c < f.other_phi.size(); ++c) {
        phi_sums other(nt);
        const double phi = f.other_phi[c] * rad_per_deg;
        add_cut(other, e_theta.data() + c * nt, e_phi.data() + c * nt, nt, std::cos(phi),
                std::sin(phi), co, cross);
        for (std::size_t t = 0; t < nt; ++t)
            u.cross_max[t] = std::fmax(u.cross_max[t], other.cross_max[t]);
    }
}

theta_parts parts_on_theta(const far_field& f, const field_sample& s, polarisation pol)
{
    const std::size_t nt = f.theta.size(), np = f.phi.size();
    const double scale = scale_of(f, s);
    const double sign = f.convention == time_sign::plus_jwt ? 1.0 : -1.0;
    const time_sign plus = time_sign::plus_jwt;
    // The sums are made of the values as they are: conjugates turn the
    // sign of every imaginary part and of the forms' Q terms.
    power_form co = power_form_of(pol, true), cross = power_form_of(pol, false);
    co.ci *= sign;
    cross.ci *= sign;
    const std::vector<cplx> theta_scaled = scale != 1.0 ? scaled(s.e_theta, scale) : std::vector<cplx>();
    const std::vector<cplx> phi_scaled = scale != 1.0 ? scaled(s.e_phi, scale) : std::vector<cplx>();
    const cplx* e_theta = scale != 1.0 ? theta_scaled.data() : s.e_theta.data();
    const cplx* e_phi = scale != 1.0 ? phi_scaled.data() : s.e_phi.data();
    phi_sums u(nt);
    for (std::size_t p = 0; p < np; ++p) {
        const double phi = f.phi[p] * rad_per_deg;
        add_cut(u, e_theta + field_index(f, p, 0), e_phi + field_index(f, p, 0), nt,
                std::cos(phi), std::sin(phi), co, cross);
    }
    add_other_cross_peaks(u, f, s, scale, co, cross);
    for (std::vector<double>* imag : {&u.tc_i, &u.ts_i, &u.pc_i, &u.ps_i})
        for (double& v : *imag)
            v *= sign;
    const double inv_n = 1.0 / static_cast<double>(np);
    theta_parts r;
    double co_max = 0;
    for (std::size_t t = 0; t < nt; ++t) {
        // E_theta's and E_phi's mean products with cos phi and sin phi
        // are half the BOR1 feeds' fields.
        const cplx ct(u.tc_r[t] * inv_n, u.tc_i[t] * inv_n), st(u.ts_r[t] * inv_n, u.ts_i[t] * inv_n);
        const cplx cp(u.pc_r[t] * inv_n, u.pc_i[t] * inv_n), sp(u.ps_r[t] * inv_n, u.ps_i[t] * inv_n);
        r.ax.push_back(2.0 * ct);
        r.bx.push_back(-2.0 * sp);
        r.ay.push_back(2.0 * st);
        r.by.push_back(2.0 * cp);
        const double power = u.power[t] * inv_n;
        const double bor1 = 2 * (std::norm(ct) + std::norm(sp) + std::norm(st) + std::norm(cp));
        r.power.push_back(power);
        r.rest.push_back(std::fmax(power - bor1, 0.0));
        r.cross_peak.push_back(std::sqrt(std::fmax(u.cross_max[t], 0.0)));
        co_max = std::fmax(co_max, u.co_max[t]);
    }

    const bool y = pol == polarisation::y;
    const double cut_phi[3] = {y ? 90.0 : 0.0, y ? 0.0 : 90.0, 45.0};
    for (int c = 0; c < 3; ++c) {
        phi_cut& cut = r.cuts[c];
        const std::vector<double> weights = phi_weights(f.phi, cut_phi[c]);
        std::vector<cplx> et(nt), ep(nt);
        for (std::size_t p = 0; p < np; ++p) {
            const double w = weights[p] * scale;
            if (w == 0.0)
                continue;
            for (std::size_t t = 0; t < nt; ++t) {
                et[t] += w * s.e_theta[field_index(f, p, t)];
                ep[t] += w * s.e_phi[field_index(f, p, t)];
            }
        }
        for (std::size_t t = 0; t < nt; ++t) {
            const cplx a = sign < 0 ? std::conj(et[t]) : et[t];
            const cplx b = sign < 0 ? std::conj(ep[t]) : ep[t];
            const ludwig3 e = ludwig3_of(a, b, cut_phi[c] * rad_per_deg);
            cut.co.push_back(co_polar(pol, e, plus));
            cut.cross.push_back(cross_polar(pol, e, plus));
        }
    }
    if (co_max > 0)
        normalised(r, 1 / std::sqrt(co_max));
    return r;
}

// An e^{+jwt} field on the grid's theta, on the fine grid in talveros'
// phase sign.
std::vector<cplx> fine_field(const far_field& f, const std::vector<cplx>& v,
                             const std::vector<double>& degrees)
{
    std::vector<double> amp(v.size()), phase(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        amp[i] = std::abs(v[i]);
        phase[i] = -std::arg(v[i]) / rad_per_deg;
        if (i > 0)
            phase[i] += 360 * std::round((phase[i - 1] - phase[i]) / 360);
    }
    return resampled_values(f.theta, amp, phase, degrees, f.source);
}

// A magnitude on the grid's theta, on the fine grid: its cubic spline,
// 0 where that swings below.
std::vector<double> fine_magnitude(const far_field& f, const std::vector<double>& v,
                                   const std::vector<double>& degrees)
{
    std::vector<double> out;
    spline_values(f.theta, v, spline_bends(f.theta, v), degrees, out);
    for (double& x : out)
        x = std::fmax(x, 0.0);
    return out;
}

std::vector<double> magnitudes(const std::vector<cplx>& v)
{
    std::vector<double> m(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        m[i] = std::abs(v[i]);
    return m;
}

std::vector<double> roots(const std::vector<double>& v)
{
    std::vector<double> r(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        r[i] = std::sqrt(v[i]);
    return r;
}

std::vector<double> squares(std::vector<double> v)
{
    for (double& x : v)
        x *= x;
    return v;
}

// The integral over 0..pi of v sin(theta) on the fine grid.
double sphere_integral(const std::vector<double>& v, const std::vector<double>& theta)
{
    const std::vector<double> w =
        integral_weights(v.size(), full_pi / static_cast<double>(v.size() - 1), 0.0, full_pi);
    double sum = 0;
    for (std::size_t i = 0; i < w.size(); ++i)
        sum += w[i] * v[i] * std::sin(theta[i]);
    return sum;
}

// The grid as the integration takes it: uneven phi resampled evenly,
// uneven theta (taken as they are) checked for steps too coarse.
const far_field& integrable(const far_field& f, std::size_t s, far_field& evened_phi)
{
    check_theta(f);
    check_uneven_steps(f);
    if (phi_even(f))
        return f;
    checked_sample(f, s);
    evened_phi = phi_evened(f);
    return evened_phi;
}

}  // namespace

ludwig3 grid_axis_field(const far_field& grid, std::size_t s)
{
    far_field evened_phi;
    const far_field& f = integrable(grid, s, evened_phi);
    check_phi(f);
    const field_sample& sample = checked_sample(f, s);
    ludwig3 mean{0.0, 0.0};
    const double inv_n = 1.0 / static_cast<double>(f.phi.size());
    for (std::size_t p = 0; p < f.phi.size(); ++p) {
        const std::size_t i = field_index(f, p, 0);
        ludwig3 e = ludwig3_of(sample.e_theta[i], sample.e_phi[i], f.phi[p] * rad_per_deg);
        mean.x += e.x * inv_n;
        mean.y += e.y * inv_n;
    }
    return mean;
}

feed_fields grid_feed(const far_field& grid, std::size_t s, polarisation pol)
{
    far_field evened_phi;
    const far_field& f = integrable(grid, s, evened_phi);
    check_phi(f);
    const field_sample& sample = checked_sample(f, s);
    if (pol == polarisation::automatic)
        throw feed_error("grid_feed needs a polarisation chosen");
    const theta_parts r = parts_on_theta(f, sample, pol);
    const std::vector<double> degrees = fine_degrees();

    // The BOR1 feeds resampled as two cuts are, so that a BOR1 grid gives
    // what its cuts give; the rest resampled on its own.
    const std::vector<cplx> ax = fine_field(f, r.ax, degrees), bx = fine_field(f, r.bx, degrees);
    const std::vector<cplx> ay = fine_field(f, r.ay, degrees), by = fine_field(f, r.by, degrees);
    const std::vector<double> rest = squares(fine_magnitude(f, roots(r.rest), degrees));
    const std::size_t n = degrees.size();
    const time_sign talveros = time_sign::minus_jwt;
    feed_fields feed;
    grid_parts& g = feed.grid;
    std::vector<double> bor1_power(n), xp(n);
    for (std::size_t i = 0; i < n; ++i) {
        feed.theta.push_back(full_pi * static_cast<double>(i) / fine_steps);
        const ludwig3 mean{0.5 * (ax[i] + bx[i]), 0.5 * (ay[i] + by[i])};
        g.co.push_back(co_polar(pol, mean, talveros));
        const double x = 0.5 * (std::norm(ax[i]) + std::norm(bx[i]));
        const double y = 0.5 * (std::norm(ay[i]) + std::norm(by[i]));
        g.power.push_back(x + y + rest[i]);
        // Right hand as radiated is the e^{-j phi} harmonic of e^{+jwt}
        // data, (ax + j ay) / 2 of E_theta and (by - j bx) / 2 of E_phi;
        // these are the conjugates. Left hand the other.
        const cplx j(0.0, pol == polarisation::rhcp ? -1.0 : 1.0);
        const double circular =
            std::norm(0.5 * (ax[i] + j * ay[i])) + std::norm(0.5 * (by[i] - j * bx[i]));
        switch (pol) {
        case polarisation::x: bor1_power[i] = x; xp[i] = std::abs(0.5 * (ax[i] - bx[i])); break;
        case polarisation::y: bor1_power[i] = y; xp[i] = std::abs(0.5 * (ay[i] - by[i])); break;
        default: bor1_power[i] = circular; break;
        }
    }
    // The cross-polar peak as the BOR1 feed's, 45 degrees off its planes,
    // and the excess of the grid's own over it.
    std::vector<double> excess(r.cross_peak.size());
    for (std::size_t t = 0; t < excess.size(); ++t) {
        const cplx bor1_xp = pol == polarisation::x   ? 0.5 * (r.ax[t] - r.bx[t])
                             : pol == polarisation::y ? 0.5 * (r.ay[t] - r.by[t])
                                                      : 0.0;
        excess[t] = std::fmax(r.cross_peak[t] - std::abs(bor1_xp), 0.0);
    }
    const std::vector<double> fine_excess = fine_magnitude(f, excess, degrees);
    for (std::size_t i = 0; i < n; ++i)
        g.cross_peak.push_back(xp[i] + fine_excess[i]);

    feed.A = fine_field(f, r.cuts[0].co, degrees);
    feed.B = fine_field(f, r.cuts[1].co, degrees);
    g.e_cross = fine_magnitude(f, magnitudes(r.cuts[0].cross), degrees);
    g.h_cross = fine_magnitude(f, magnitudes(r.cuts[1].cross), degrees);
    g.diag_co = fine_magnitude(f, magnitudes(r.cuts[2].co), degrees);
    g.diag_cross = fine_magnitude(f, magnitudes(r.cuts[2].cross), degrees);
    const double total = sphere_integral(g.power, feed.theta);
    if (!(total > 0))
        refuse(f, "the field is zero everywhere");
    g.bor1 = std::fmin(sphere_integral(bor1_power, feed.theta) / total, 1.0);
    add_grid_factors(feed);
    return feed;
}
