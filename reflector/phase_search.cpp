#include "reflector/phase_search.h"

#include <algorithm>
#include <cmath>

#include "model/constants.h"

// The sums are written out in real arithmetic: std::complex's product
// checks every result for infinities, which these finite sums never need.

namespace {

constexpr double two_pi = 2 * full_pi;

// The magnitude's main lobe about the best position is about 2 / u_max
// wide; a scan of 4 / u_max samples it every quarter of its half-width.
constexpr int scan_points = 17;
constexpr double scan_step = 0.25;     // between scanned positions, in 1 / u_max
constexpr int scan_moves = 8;          // times a scan follows a maximum found at its end
constexpr double position_tol = 1e-6;  // wavelengths; Newton's last step, whose error is its square
constexpr std::size_t refined_peaks = 4;  // of the global scan's local maxima, the highest
constexpr double same_power = 1e-9;       // relative: a scan's maximum no higher than the local one
constexpr double weak_peak = 0.5;         // of the local power: a scanned peak not worth refining

// exp(-i 2 pi z u) for each u, as cosines and sines.
void turns(const double* u, std::size_t m, double z, std::vector<double>& re,
           std::vector<double>& im)
{
    re.resize(m);
    im.resize(m);
    for (std::size_t i = 0; i < m; ++i) {
        double a = -two_pi * z * u[i];
        re[i] = std::cos(a);
        im[i] = std::sin(a);
    }
}

// The sums of c_i exp(-i 2 pi z u_i) at count positions z = start, start +
// step, ..., each position's turns made from the last by one more turn.
std::vector<std::complex<double>> turned_sums(const std::complex<double>* c, const double* u,
                                              std::size_t m, double start, double step,
                                              std::size_t count)
{
    std::vector<double> tr, ti, sr, si;
    turns(u, m, start, tr, ti);
    turns(u, m, step, sr, si);
    std::vector<std::complex<double>> sums;
    sums.reserve(count);
    // Two positions a pass: the same sums, in the same order, with half
    // the passes over the turns.
    std::size_t j = 0;
    for (; j + 2 <= count; j += 2) {
        double re = 0, im = 0, re2 = 0, im2 = 0;
        for (std::size_t i = 0; i < m; ++i) {
            double cr = c[i].real(), ci = c[i].imag();
            double ar = tr[i], ai = ti[i];
            re += cr * ar - ci * ai;
            im += cr * ai + ci * ar;
            double br = ar * sr[i] - ai * si[i];
            double bi = ar * si[i] + ai * sr[i];
            re2 += cr * br - ci * bi;
            im2 += cr * bi + ci * br;
            tr[i] = br * sr[i] - bi * si[i];
            ti[i] = br * si[i] + bi * sr[i];
        }
        sums.emplace_back(re, im);
        sums.emplace_back(re2, im2);
    }
    for (; j < count; ++j) {
        double re = 0, im = 0;
        for (std::size_t i = 0; i < m; ++i) {
            double cr = c[i].real(), ci = c[i].imag();
            re += cr * tr[i] - ci * ti[i];
            im += cr * ti[i] + ci * tr[i];
            double r = tr[i] * sr[i] - ti[i] * si[i];
            ti[i] = tr[i] * si[i] + ti[i] * sr[i];
            tr[i] = r;
        }
        sums.emplace_back(re, im);
    }
    return sums;
}

// The slope of the phase against 2 pi u, weighted by the magnitudes: the
// position where the phase error is least in the least-squares sense.
double first_estimate(const std::complex<double>* c, const double* u, const double* phase,
                      std::size_t m)
{
    double sw = 0, su = 0, sp = 0;
    for (std::size_t i = 0; i < m; ++i) {
        double w = std::sqrt(std::norm(c[i]));
        sw += w;
        su += w * u[i];
        sp += w * phase[i];
    }
    if (!(sw > 0))
        return 0.0;
    double mu = su / sw;
    double mp = sp / sw;
    double suu = 0, sup = 0;
    for (std::size_t i = 0; i < m; ++i) {
        double w = std::sqrt(std::norm(c[i]));
        suu += w * (u[i] - mu) * (u[i] - mu);
        sup += w * (u[i] - mu) * (phase[i] - mp);
    }
    double z = sup / suu / two_pi;
    if (!std::isfinite(z))
        return 0.0;
    return std::clamp(z, -max_feed_position, max_feed_position);
}

struct scan_result {
    int best;         // index of the largest power
    double power[3];  // at best - 1, best, best + 1; -1 beyond the scan
};

// Powers of the sum at scan_points positions from lo to hi.
scan_result scan(const std::complex<double>* c, const double* u, std::size_t m, double lo,
                 double hi)
{
    double step = (hi - lo) / (scan_points - 1);
    std::vector<std::complex<double>> sums = turned_sums(c, u, m, lo, step, scan_points);
    double power[scan_points];
    for (int j = 0; j < scan_points; ++j)
        power[j] = std::norm(sums[j]);
    scan_result r{0, {-1, 0, -1}};
    for (int j = 1; j < scan_points; ++j)
        if (power[j] > power[r.best])
            r.best = j;
    r.power[1] = power[r.best];
    if (r.best > 0)
        r.power[0] = power[r.best - 1];
    if (r.best + 1 < scan_points)
        r.power[2] = power[r.best + 1];
    return r;
}

struct power_slope {
    double power;  // |sum|^2
    double slope;  // its derivative in z
    double bend;   // its second derivative
};

power_slope slope_at(const std::complex<double>* c, const double* u, std::size_t m, double z)
{
    // The sums of c_i E_i, c_i E_i u_i and c_i E_i u_i^2, E_i = exp(-i k z u_i).
    double r0 = 0, i0 = 0, r1 = 0, i1 = 0, r2 = 0, i2 = 0;
    for (std::size_t i = 0; i < m; ++i) {
        double a = -two_pi * z * u[i];
        double er = std::cos(a), ei = std::sin(a);
        double tr = c[i].real() * er - c[i].imag() * ei;
        double ti = c[i].real() * ei + c[i].imag() * er;
        r0 += tr;
        i0 += ti;
        r1 += tr * u[i];
        i1 += ti * u[i];
        r2 += tr * (u[i] * u[i]);
        i2 += ti * (u[i] * u[i]);
    }
    const double k = two_pi;
    // First derivative -i k s1, second -k^2 s2.
    double d1r = k * i1, d1i = -k * r1;
    double d2r = -k * k * r2, d2i = -k * k * i2;
    power_slope p;
    p.power = r0 * r0 + i0 * i0;
    p.slope = 2 * (r0 * d1r + i0 * d1i);
    p.bend = 2 * (d1r * d1r + d1i * d1i + r0 * d2r + i0 * d2i);
    return p;
}

struct candidate {
    double z;
    double power;
};

struct refined {
    double z;
    double power;  // at the last position before z, within position_tol of it
};

// Newton's steps toward the maximum within [a, b] from z, halving the
// bracket where a step would leave it.
refined refine(const std::complex<double>* c, const double* u, std::size_t m, double a, double b,
               double z)
{
    double power = 0;
    for (int k = 0; k < 100; ++k) {
        power_slope p = slope_at(c, u, m, z);
        power = p.power;
        if (p.slope > 0)
            a = z;
        else
            b = z;
        double next = p.bend < 0 ? z - p.slope / p.bend : a - 1.0;
        if (!(next > a && next < b))
            next = 0.5 * (a + b);
        bool done = std::fabs(next - z) < position_tol || b - a < position_tol;
        z = next;
        if (done)
            break;
    }
    return {z, power};
}

// The parabola through the powers at best - step, best and best + step:
// its vertex and the power there, or best and its power where they make
// no maximum.
struct parabola_top {
    double at;
    double power;
};

parabola_top vertex(const scan_result& r, double best, double step)
{
    double bend = r.power[0] - 2 * r.power[1] + r.power[2];
    if (r.power[0] < 0 || r.power[2] < 0 || !(bend < 0))
        return {best, r.power[1]};
    double d = r.power[0] - r.power[2];
    return {best + 0.5 * step * d / bend, r.power[1] - d * d / (8 * bend)};
}

}  // namespace

std::complex<double> shifted_sum(const std::complex<double>* c, const double* u, std::size_t m,
                                 double z)
{
    double re = 0, im = 0;
    for (std::size_t i = 0; i < m; ++i) {
        double a = -two_pi * z * u[i];
        double er = std::cos(a), ei = std::sin(a);
        re += c[i].real() * er - c[i].imag() * ei;
        im += c[i].real() * ei + c[i].imag() * er;
    }
    return {re, im};
}

void shifted_pair(const std::complex<double>* c, const std::complex<double>* d, const double* u,
                  std::size_t m, double z, std::complex<double>& c_sum, std::complex<double>& d_sum)
{
    double cr = 0, ci = 0, dr = 0, di = 0;
    for (std::size_t i = 0; i < m; ++i) {
        double a = -two_pi * z * u[i];
        double er = std::cos(a), ei = std::sin(a);
        cr += c[i].real() * er - c[i].imag() * ei;
        ci += c[i].real() * ei + c[i].imag() * er;
        dr += d[i].real() * er - d[i].imag() * ei;
        di += d[i].real() * ei + d[i].imag() * er;
    }
    c_sum = {cr, ci};
    d_sum = {dr, di};
}

std::vector<std::complex<double>> shifted_sums(const std::complex<double>* c, const double* u,
                                               std::size_t m, const std::vector<double>& z)
{
    bool even = z.size() > 2;
    for (std::size_t j = 2; even && j < z.size(); ++j)
        even = std::fabs((z[j] - z[j - 1]) - (z[1] - z[0])) <= 1e-12 * std::fabs(z[1] - z[0]);
    std::vector<std::complex<double>> sums;
    if (!even) {
        for (double position : z)
            sums.push_back(shifted_sum(c, u, m, position));
        return sums;
    }
    return turned_sums(c, u, m, z[0], z[1] - z[0], z.size());
}

namespace {

// The position from the first estimate: scans of scan_points that follow
// a maximum found at their end, then Newton's steps about the best.
candidate local_search(const std::complex<double>* c, const double* u, const double* phase,
                       std::size_t m, double u_max)
{
    const double limit = max_feed_position;
    double reach = scan_step * (scan_points - 1) / 2 / u_max;
    double centre = first_estimate(c, u, phase, m);
    double lo = 0, hi = 0;
    scan_result r{};
    for (int move = 0; move <= scan_moves; ++move) {
        lo = std::max(centre - reach, -limit);
        hi = std::min(centre + reach, limit);
        r = scan(c, u, m, lo, hi);
        bool at_end = (r.best == 0 && lo > -limit) || (r.best == scan_points - 1 && hi < limit);
        if (!at_end)
            break;
        centre = r.best == 0 ? lo : hi;
    }
    double step = (hi - lo) / (scan_points - 1);
    double best = lo + r.best * step;
    double a = std::max(best - step, -limit);
    double b = std::min(best + step, limit);
    refined z = refine(c, u, m, a, b, vertex(r, best, step).at);
    if (z.power < r.power[1])
        return {best, r.power[1]};
    return {z.z, std::norm(shifted_sum(c, u, m, z.z))};
}

// The best of the highest local maxima of a scan over -reach..reach in
// steps of a quarter of the ripple's period 1 / u_max, each refined but
// the one the local search found and those whose parabola stays far below
// it (a scan this fine is within a few per cent of a peak's power).
candidate global_search(const std::complex<double>* c, const double* u, std::size_t m,
                        double u_max, double reach, const candidate& local)
{
    double step = scan_step / u_max;
    std::size_t count = static_cast<std::size_t>(std::ceil(2 * reach / step)) + 1;
    count = std::max<std::size_t>(count, scan_points);
    step = 2 * reach / static_cast<double>(count - 1);
    std::vector<std::complex<double>> sums = turned_sums(c, u, m, -reach, step, count);
    std::vector<double> power(count);
    for (std::size_t j = 0; j < count; ++j)
        power[j] = std::norm(sums[j]);
    std::vector<std::size_t> peaks;
    for (std::size_t j = 0; j < count; ++j)
        if ((j == 0 || power[j] >= power[j - 1]) && (j + 1 == count || power[j] > power[j + 1]))
            peaks.push_back(j);
    std::sort(peaks.begin(), peaks.end(),
              [&](std::size_t a, std::size_t b) { return power[a] > power[b]; });
    if (peaks.size() > refined_peaks)
        peaks.resize(refined_peaks);
    candidate found{0.0, -1.0};
    for (std::size_t j : peaks) {
        scan_result r{0, {j > 0 ? power[j - 1] : -1, power[j], j + 1 < count ? power[j + 1] : -1}};
        double at = -reach + static_cast<double>(j) * step;
        const parabola_top top = vertex(r, at, step);
        if (std::fabs(at - local.z) <= step || top.power < weak_peak * local.power)
            continue;
        double a = std::max(at - step, -reach);
        double b = std::min(at + step, reach);
        refined z = refine(c, u, m, a, b, top.at);
        candidate here{at, power[j]};
        if (!(z.power < power[j]))
            here = {z.z, std::norm(shifted_sum(c, u, m, z.z))};
        if (here.power > found.power)
            found = here;
    }
    return found;
}

}  // namespace

double best_position(const std::complex<double>* c, const double* u, const double* phase,
                     std::size_t m, double reach)
{
    double u_max = m ? u[m - 1] : 0.0;
    if (!(u_max > 0))
        return 0.0;
    candidate local = local_search(c, u, phase, m, u_max);
    if (!(reach > 0))
        return local.z;
    candidate global = global_search(c, u, m, u_max, std::min(reach, max_feed_position), local);
    // The local search keeps its position unless the scan found a higher maximum.
    return global.power > local.power * (1 + same_power) ? global.z : local.z;
}

double search_reach(std::optional<double> focal_length)
{
    if (focal_length && *focal_length > 0)
        return std::min(global_reach, *focal_length);
    return global_reach;
}
