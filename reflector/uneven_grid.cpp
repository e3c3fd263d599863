/*
 * Brings a far field sampled at uneven theta or phi onto evenly spaced angles, by cubic splines
 * through the real and imaginary parts of e_theta and e_phi. Phi comes first, ring by ring, with a
 * spline that closes over the full turn; theta follows along each phi, on the phi grid that the
 * first pass left. A field already even on an axis, or whose angles there do not qualify for a
 * spline, passes that stage unchanged, so a caller can still get uneven angles back. A spacing
 * fault or a wrong number of values raises feed_error instead.
 */
#include "reflector/uneven_grid.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "farfield/field_grid.h"
#include "reflector/cubic_spline.h"
#include "reflector/efficiency.h"

namespace {

using cplx = std::complex<double>;

constexpr double even_tolerance = 1e-6;  // degrees off an even step taken as on it
constexpr std::size_t fewest_even_phi = 72, most_even_phi = 1440;
constexpr std::size_t fewest_even_theta = 37, most_even_theta = 721;
// The most values of one component over every sample a resampled grid
// holds beyond its fewest angles (256 MiB of both components).
constexpr std::size_t even_values_budget = std::size_t{1} << 23;

[[noreturn]] void refuse(const far_field& f, const std::string& why)
{
    throw feed_error(f.source + ": " + why);
}

// Matched exactly; phi_even counts this pair as even, although two angles would otherwise need a
// step of 180, so the two cuts are left as they are.
bool two_cuts(const far_field& f)
{
    return f.phi.size() == 2 && f.phi[0] == 0.0 && f.phi[1] == 90.0;
}

// Both poles must be present exactly, so that the theta splines interpolate from 0 to 180 and need
// not extrapolate. The negated comparison makes a NaN angle fail too.
bool theta_covered(const far_field& f)
{
    const std::vector<double>& t = f.theta;
    if (t.size() < 2 || t.front() != 0.0 || t.back() != 180.0)
        return false;
    for (std::size_t i = 1; i < t.size(); ++i)
        if (!(t[i] > t[i - 1]))
            return false;
    return true;
}

double finest_step(const std::vector<double>& v, double end)
{
    double finest = end - v.back();
    for (std::size_t i = 1; i < v.size(); ++i)
        finest = std::min(finest, v[i] - v[i - 1]);
    return finest;
}

// The count of even steps over span as fine as step, within fewest..most,
// and most no more than the budget of values gives the other axis' count
// across (times the samples).
std::size_t even_count(double span, double step, std::size_t multiple, std::size_t fewest,
                       std::size_t most, std::size_t across)
{
    // The budget lowers the ceiling, but not below fewest: 181 thetas times 100 samples leave
    // 8388608 / 18100 = 463 phi steps, cut to 456 as a multiple of 8.
    most = std::min(most, std::max(fewest, even_values_budget / std::max<std::size_t>(across, 1)));
    most = std::max(fewest, most / multiple * multiple);
    // The tolerance keeps rounding in the quotient from adding a step: 144.0000001 gives 144, not
    // 145. A finest phi gap of 0.7 degrees gives 514.3, so 515, then 520 as a multiple of 8.
    const double wanted = std::ceil(span / step - even_tolerance);
    // Compared as a double before the cast, because converting a value too large for size_t is
    // undefined.
    std::size_t n = wanted >= static_cast<double>(most) ? most : static_cast<std::size_t>(wanted);
    n = (n + multiple - 1) / multiple * multiple;
    return std::clamp(n, fewest, most);
}

// The periodic cubic spline through (x_i, y_i) over the turn of 360
// degrees, as its second derivatives: the cyclic tridiagonal system solved
// as a plain one and a correction of its corners.
struct periodic_spline {
    // Once constructed, lower holds the elimination multipliers and diag the pivots; upper keeps
    // the matrix's own entries.
    std::vector<double> h, diag, lower, upper;  // the plain system, eliminated
    std::vector<double> z;                      // its answer to the corners' vector
    double corner_low = 0, corner_high = 0, gamma = 0, z_factor = 0;

    explicit periodic_spline(const std::vector<double>& x)
    {
        const std::size_t n = x.size();
        h.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            h[i] = (i + 1 < n ? x[i + 1] : x[0] + 360) - x[i];
        std::vector<double> b(n);
        lower.resize(n);
        upper.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double before = h[(i + n - 1) % n];
            lower[i] = before;
            upper[i] = h[i];
            b[i] = 2 * (before + h[i]);
        }
        // The corners couple the last node to the first. With two nodes they would fall on the
        // ordinary off-diagonals; phi_ascending's minimum of three rules that out.
        corner_low = upper[n - 1];  // row n-1, column 0
        corner_high = lower[0];     // row 0, column n-1
        // Sherman-Morrison: the cyclic matrix is the plain one plus the outer product of (gamma,
        // 0, ..., corner_low) and (1, 0, ..., corner_high / gamma). That product also adds to the
        // first and last diagonal entries, so its share is taken off them here. With gamma = -b[0]
        // the first doubles and the last grows, so neither loses digits by cancellation.
        gamma = -b[0];
        b[0] -= gamma;
        b[n - 1] -= corner_low * corner_high / gamma;
        diag = b;
        // Forward elimination of the plain tridiagonal part, kept.
        for (std::size_t i = 1; i < n; ++i) {
            const double m = lower[i] / diag[i - 1];
            lower[i] = m;
            diag[i] -= m * upper[i - 1];
        }
        std::vector<double> u(n, 0.0);
        u[0] = gamma;
        u[n - 1] = corner_low;
        // plain reads the eliminated lower and diag, so it must not run before the loop above.
        z = plain(u);
        z_factor = 1 + z[0] + corner_high * z[n - 1] / gamma;
    }

    std::vector<double> plain(std::vector<double> r) const
    {
        const std::size_t n = r.size();
        for (std::size_t i = 1; i < n; ++i)
            r[i] -= lower[i] * r[i - 1];
        r[n - 1] /= diag[n - 1];
        for (std::size_t i = n - 1; i-- > 0;)
            r[i] = (r[i] - upper[i] * r[i + 1]) / diag[i];
        return r;
    }

    // The right-hand side is six times the change of slope at each node, wrapping round the turn.
    // The elimination depends on the angles alone, so one spline serves every ring, component and
    // sample.
    std::vector<double> bends(const std::vector<double>& y) const
    {
        const std::size_t n = y.size();
        std::vector<double> r(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t before = (i + n - 1) % n, after = (i + 1) % n;
            r[i] = 6 * ((y[after] - y[i]) / h[i] - (y[i] - y[before]) / h[before]);
        }
        std::vector<double> m = plain(r);
        const double fact = (m[0] + corner_high * m[n - 1] / gamma) / z_factor;
        for (std::size_t i = 0; i < n; ++i)
            m[i] -= fact * z[i];
        return m;
    }
};

// Where each even angle falls among the nodes, and its spline weights.
struct spline_place {
    std::size_t i, j;  // the nodes either side
    double a, b, ca, cb;
};

std::vector<spline_place> periodic_places(const std::vector<double>& x,
                                          const std::vector<double>& h,
                                          const std::vector<double>& at)
{
    std::vector<spline_place> out;
    const std::size_t n = x.size();
    for (double t : at) {
        std::size_t i = static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), t) - x.begin());
        // With nodes 10, 100, 250, t = 0 precedes them all and takes the last node, moved to -110;
        // its gap is 120, so a = 10 / 120 and b = 110 / 120, the latter weighting node 10.
        i = i == 0 ? n - 1 : i - 1;
        double from = x[i];
        if (t < from)
            from -= 360;  // before the first node: the step from the last round
        const double a = (from + h[i] - t) / h[i], b = 1 - a;
        out.push_back({i, (i + 1) % n, a, b, (a * a * a - a) * h[i] * h[i] / 6,
                       (b * b * b - b) * h[i] * h[i] / 6});
    }
    return out;
}

// The sample's values on even phi, ring by ring of theta.
void phi_resampled(const std::vector<cplx>& v, std::size_t nt, const periodic_spline& spline,
                   const std::vector<spline_place>& places, std::vector<cplx>& out)
{
    const std::size_t np = spline.h.size(), n_out = places.size();
    // Values run theta fastest, at p * nt + t. out is cleared before v is read, so the two must be
    // different vectors.
    out.assign(n_out * nt, cplx());
    std::vector<double> re(np), im(np);
    for (std::size_t t = 0; t < nt; ++t) {
        for (std::size_t p = 0; p < np; ++p) {
            re[p] = v[p * nt + t].real();
            im[p] = v[p * nt + t].imag();
        }
        const std::vector<double> mr = spline.bends(re), mi = spline.bends(im);
        for (std::size_t k = 0; k < n_out; ++k) {
            const spline_place& s = places[k];
            out[k * nt + t] = {s.a * re[s.i] + s.b * re[s.j] + s.ca * mr[s.i] + s.cb * mr[s.j],
                               s.a * im[s.i] + s.b * im[s.j] + s.ca * mi[s.i] + s.cb * mi[s.j]};
        }
    }
}

// The resampling loops index by p * nt + t without bounds checks, so this has to come before them.
void check_sizes(const far_field& f)
{
    const std::size_t n = f.theta.size() * f.phi.size();
    for (const field_sample& s : f.samples)
        if (s.e_theta.size() != n || s.e_phi.size() != n)
            refuse(f, "the field holds " + std::to_string(s.e_theta.size()) + " and " +
                          std::to_string(s.e_phi.size()) + " values for a grid of " +
                          std::to_string(n) + " points");
}

// 360 is excluded: beside 0 it would leave a closing gap of zero, by which the spline divides.
bool phi_ascending(const far_field& f)
{
    for (std::size_t i = 0; i < f.phi.size(); ++i)
        if (!std::isfinite(f.phi[i]) || f.phi[i] < 0 || f.phi[i] >= 360 ||
            (i > 0 && !(f.phi[i] > f.phi[i - 1])))
            return false;
    return f.phi.size() >= 3;
}

}  // namespace

bool theta_even(const far_field& f)
{
    const std::size_t n = f.theta.size();
    if (n < 2)
        return true;
    // The step follows from the count alone, so 0 to 90 by 1 degree, 91 angles, is tested against
    // a step of 2 and is not even.
    const double step = 180.0 / static_cast<double>(n - 1);
    for (std::size_t i = 0; i < n; ++i)
        if (!(std::fabs(f.theta[i] - step * static_cast<double>(i)) <= even_tolerance))
            return false;
    return true;
}

bool phi_even(const far_field& f)
{
    if (two_cuts(f) || f.phi.empty())
        return true;
    // From any first phi below the step, as the whole-sphere analysis takes them.
    const double step = 360.0 / static_cast<double>(f.phi.size());
    // Four angles have a step of 90: 45, 135, 225, 315 pass, but 90, 180, 270, 360 do not.
    if (!(f.phi.front() >= 0.0 && f.phi.front() < step))
        return false;
    for (std::size_t i = 0; i < f.phi.size(); ++i)
        if (!(std::fabs(f.phi[i] - (f.phi.front() + step * static_cast<double>(i))) <=
              even_tolerance))
            return false;
    return true;
}

// An axis is examined for faults just when it is uneven yet fit for a spline; others are left to
// pass unrefused.
void check_uneven_steps(const far_field& f)
{
    if (!phi_even(f) && phi_ascending(f)) {
        const std::string fault = uneven_phi_fault(f.phi);
        if (!fault.empty())
            refuse(f, fault);
    }
    if (!theta_even(f) && theta_covered(f)) {
        const std::string fault = uneven_theta_fault(f.theta);
        if (!fault.empty())
            refuse(f, fault);
    }
}

far_field phi_evened(const far_field& f)
{
    if (phi_even(f) || !phi_ascending(f))
        return f;
    check_uneven_steps(f);
    check_sizes(f);
    // A multiple of 8 puts 0, 45, 90 and so on onto the new grid, which starts at 0 wherever the
    // first given phi lies.
    const std::size_t n = even_count(360, finest_step(f.phi, f.phi.front() + 360), 8,
                                     fewest_even_phi, most_even_phi,
                                     f.theta.size() * f.samples.size());
    far_field g = f;
    g.phi.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        g.phi[k] = 360.0 * static_cast<double>(k) / static_cast<double>(n);
    const periodic_spline spline(f.phi);
    const std::vector<spline_place> places = periodic_places(f.phi, spline.h, g.phi);
    for (std::size_t s = 0; s < f.samples.size(); ++s) {
        phi_resampled(f.samples[s].e_theta, f.theta.size(), spline, places, g.samples[s].e_theta);
        phi_resampled(f.samples[s].e_phi, f.theta.size(), spline, places, g.samples[s].e_phi);
    }
    return g;
}

far_field evened(const far_field& f)
{
    far_field g = phi_evened(f);
    if (theta_even(g) || !theta_covered(g))
        return g;
    check_uneven_steps(g);
    check_sizes(g);
    // np is read after the phi pass, which may have changed it.
    const std::size_t nt = g.theta.size(), np = g.phi.size();
    // even_count counts intervals, one fewer than the angles, hence the -1 in its bounds and the
    // +1 on its result.
    const std::size_t n = even_count(180, finest_step(g.theta, 180), 1, fewest_even_theta - 1,
                                     most_even_theta - 1, np * g.samples.size()) + 1;
    std::vector<double> theta(n);
    for (std::size_t i = 0; i < n; ++i)
        theta[i] = 180.0 * static_cast<double>(i) / static_cast<double>(n - 1);
    std::vector<double> re(nt), im(nt), fine_re, fine_im;
    for (field_sample& s : g.samples)
        for (std::vector<cplx>* part : {&s.e_theta, &s.e_phi}) {
            std::vector<cplx> out(n * np);
            for (std::size_t p = 0; p < np; ++p) {
                for (std::size_t t = 0; t < nt; ++t) {
                    re[t] = (*part)[p * nt + t].real();
                    im[t] = (*part)[p * nt + t].imag();
                }
                spline_values(g.theta, re, spline_bends(g.theta, re), theta, fine_re);
                spline_values(g.theta, im, spline_bends(g.theta, im), theta, fine_im);
                for (std::size_t t = 0; t < n; ++t)
                    out[p * n + t] = {fine_re[t], fine_im[t]};
            }
            *part = std::move(out);
        }
    // The old angles are the spline nodes for every sample, so they are replaced only after the
    // loop.
    g.theta = std::move(theta);
    return g;
}

// The result refers to f or to held, so both must outlive its use. Uneven phi alone returns f
// untouched; uneven theta goes through evened, which may change the phi grid as well.
const far_field& on_even_theta(const far_field& f, far_field& held)
{
    if (theta_even(f))
        return f;
    held = evened(f);
    return held;
}
