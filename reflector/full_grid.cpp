#include "reflector/full_grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/constants.h"
#include "model/fixed_text.h"
#include "reflector/integrals.h"
#include "reflector/resample.h"

namespace {

constexpr double rad_per_deg = full_pi / 180;
constexpr double phi_tolerance = 1e-6;  // degrees off the even phi grid taken as on it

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
    for (std::size_t i = 0; i < n; ++i)
        for (cplx v : {sample.e_theta[i], sample.e_phi[i]})
            if (!std::isfinite(v.real()) || !std::isfinite(v.imag()))
                refuse(f, "a field value is out of range");
    return sample;
}

// A power of two that brings the largest part of a field value near 1.
double scale_of(const field_sample& s)
{
    double peak = 0.0;
    for (const std::vector<cplx>* values : {&s.e_theta, &s.e_phi})
        for (cplx v : *values)
            peak = std::fmax(peak, std::fmax(std::fabs(v.real()), std::fabs(v.imag())));
    if (!(peak > 0))
        return 1.0;
    int exponent;
    std::frexp(peak, &exponent);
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
    double phi_rad;
    std::vector<double> weights;
    std::vector<cplx> co, cross;
};

// Everything worked out on the grid's own theta, e^{+jwt}.
struct theta_parts {
    std::vector<cplx> co;
    std::vector<double> power, bor1_power, cross_peak;
    phi_cut cuts[3];  // E-plane, H-plane, 45 degrees
};

// The power density of the BOR1 part of pol from the phi harmonics m = 1
// and m = -1 of E_theta (a) and E_phi (b), e^{+jwt}: x is E_theta's cos and
// E_phi's sin part, y the others, right-hand circular m = -1, left-hand m = 1.
double bor1_density(polarisation pol, cplx a1, cplx am, cplx b1, cplx bm)
{
    switch (pol) {
    case polarisation::y: return 0.5 * (std::norm(a1 - am) + std::norm(b1 + bm));
    case polarisation::rhcp: return std::norm(am) + std::norm(bm);
    case polarisation::lhcp: return std::norm(a1) + std::norm(b1);
    default: return 0.5 * (std::norm(a1 + am) + std::norm(b1 - bm));
    }
}

// Levels relative to the largest co-polar field of the grid.
void normalised(theta_parts& r, double k)
{
    for (cplx& v : r.co)
        v *= k;
    for (std::vector<double>* power : {&r.power, &r.bor1_power})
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

theta_parts parts_on_theta(const far_field& f, const field_sample& s, polarisation pol)
{
    const std::size_t nt = f.theta.size(), np = f.phi.size();
    const double scale = scale_of(s);
    const double sign = f.convention == time_sign::plus_jwt ? 1.0 : -1.0;
    std::vector<double> c(np), sn(np);
    for (std::size_t p = 0; p < np; ++p) {
        c[p] = std::cos(f.phi[p] * rad_per_deg);
        sn[p] = std::sin(f.phi[p] * rad_per_deg);
    }
    const bool y = pol == polarisation::y;
    const double cut_phi[3] = {y ? 90.0 : 0.0, y ? 0.0 : 90.0, 45.0};
    theta_parts r;
    for (int k = 0; k < 3; ++k) {
        r.cuts[k].phi_rad = cut_phi[k] * rad_per_deg;
        r.cuts[k].weights = phi_weights(f.phi, cut_phi[k]);
    }
    const double inv_n = 1.0 / static_cast<double>(np);
    double co_max = 0;
    for (std::size_t t = 0; t < nt; ++t) {
        cplx co_sum = 0, a1 = 0, am = 0, b1 = 0, bm = 0;
        double power = 0, cross = 0;
        for (std::size_t p = 0; p < np; ++p) {
            const std::size_t i = field_index(f, p, t);
            cplx et = s.e_theta[i] * scale, ep = s.e_phi[i] * scale;
            if (sign < 0) {
                et = std::conj(et);
                ep = std::conj(ep);
            }
            const ludwig3 e{et * c[p] - ep * sn[p], et * sn[p] + ep * c[p]};
            const cplx co = co_polar(pol, e, time_sign::plus_jwt);
            co_sum += co;
            co_max = std::fmax(co_max, std::norm(co));
            cross = std::fmax(cross, std::norm(cross_polar(pol, e, time_sign::plus_jwt)));
            power += std::norm(et) + std::norm(ep);
            const cplx turn(c[p], -sn[p]);  // e^{-j phi}
            a1 += et * turn;
            am += et * std::conj(turn);
            b1 += ep * turn;
            bm += ep * std::conj(turn);
        }
        r.co.push_back(co_sum * inv_n);
        r.power.push_back(power * inv_n);
        r.bor1_power.push_back(bor1_density(pol, a1 * inv_n, am * inv_n, b1 * inv_n, bm * inv_n));
        r.cross_peak.push_back(std::sqrt(cross));
        for (phi_cut& cut : r.cuts) {
            cplx et = 0, ep = 0;
            for (std::size_t p = 0; p < np; ++p) {
                if (cut.weights[p] == 0.0)
                    continue;
                const std::size_t i = field_index(f, p, t);
                et += cut.weights[p] * s.e_theta[i] * scale;
                ep += cut.weights[p] * s.e_phi[i] * scale;
            }
            if (sign < 0) {
                et = std::conj(et);
                ep = std::conj(ep);
            }
            const ludwig3 e = ludwig3_of(et, ep, cut.phi_rad);
            cut.co.push_back(co_polar(pol, e, time_sign::plus_jwt));
            cut.cross.push_back(cross_polar(pol, e, time_sign::plus_jwt));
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

// A magnitude on the grid's theta, on the fine grid.
std::vector<double> fine_magnitude(const far_field& f, const std::vector<double>& v,
                                   const std::vector<double>& degrees)
{
    std::vector<cplx> fine =
        resampled_values(f.theta, v, std::vector<double>(v.size(), 0.0), degrees, f.source);
    std::vector<double> out(fine.size());
    for (std::size_t i = 0; i < fine.size(); ++i)
        out[i] = std::fmax(fine[i].real(), 0.0);
    return out;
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

}  // namespace

ludwig3 grid_axis_field(const far_field& f, std::size_t s)
{
    check_theta(f);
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

feed_fields grid_feed(const far_field& f, std::size_t s, polarisation pol)
{
    check_theta(f);
    check_phi(f);
    const field_sample& sample = checked_sample(f, s);
    if (pol == polarisation::automatic)
        throw feed_error("grid_feed needs a polarisation chosen");
    const theta_parts r = parts_on_theta(f, sample, pol);
    const std::vector<double> degrees = fine_degrees();

    feed_fields feed;
    for (int i = 0; i <= fine_steps; ++i)
        feed.theta.push_back(full_pi * i / fine_steps);
    feed.A = fine_field(f, r.cuts[0].co, degrees);
    feed.B = fine_field(f, r.cuts[1].co, degrees);
    grid_parts& g = feed.grid;
    g.co = fine_field(f, r.co, degrees);
    g.power = squares(fine_magnitude(f, roots(r.power), degrees));
    g.cross_peak = fine_magnitude(f, r.cross_peak, degrees);
    g.e_cross = fine_field(f, r.cuts[0].cross, degrees);
    g.h_cross = fine_field(f, r.cuts[1].cross, degrees);
    g.diag_co = fine_field(f, r.cuts[2].co, degrees);
    g.diag_cross = fine_field(f, r.cuts[2].cross, degrees);
    const std::vector<double> bor1_power = squares(fine_magnitude(f, roots(r.bor1_power), degrees));
    const double total = sphere_integral(g.power, feed.theta);
    if (!(total > 0))
        refuse(f, "the field is zero everywhere");
    g.bor1 = std::fmin(sphere_integral(bor1_power, feed.theta) / total, 1.0);
    add_grid_factors(feed);
    return feed;
}
