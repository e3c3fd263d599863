/*
 * Finds the axial feed position where the magnitude of the phase-shifted sum is largest.
 * best_position starts from a straight-line fit to the phase, scans evenly spaced positions around
 * it, moves the scan while the maximum sits at its end, and then refines the best scanned position
 * with Newton's steps. The scan guards against settling on a side maximum near a poor first
 * estimate. The arrays c, u and phase run in parallel over m samples, with the largest u last.
 */
#include "feedeff/phase_search.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/constants.h"

namespace {

constexpr double two_pi = 2 * full_pi;
constexpr int scan_points = 33;        // a scan: its centre and 16 positions either side
constexpr double scan_step = 0.125;    // between scanned positions, in 1 / u_max
constexpr int scan_moves = 8;          // times a scan follows a maximum found at its end
// Finer than the 1e-6 wavelength promised in the header.
constexpr double position_tol = 1e-7;  // wavelengths

// The slope of the phase against 2 pi u, weighted by the magnitudes: the
// position where the phase error is least in the least-squares sense.
double first_estimate(const std::complex<double>* c, const double* u, const double* phase,
                      std::size_t m)
{
    // The terms of the sum line up when the phase is 2 pi z u plus a constant, so z is the fitted
    // slope over 2 pi. A phase rising by pi while u goes from 0 to 1 gives z = 0.5. Taking both
    // means off first removes the constant.
    double sw = 0, su = 0, sp = 0;
    for (std::size_t i = 0; i < m; ++i) {
        double w = std::abs(c[i]);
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
        double w = std::abs(c[i]);
        suu += w * (u[i] - mu) * (u[i] - mu);
        sup += w * (u[i] - mu) * (phase[i] - mp);
    }
    double z = sup / suu / two_pi;
    // With all the weight at one u, suu is 0 and the quotient isn't finite.
    if (!std::isfinite(z))
        return 0.0;
    return std::clamp(z, -max_feed_position, max_feed_position);
}

// The scanned position with the largest sum, count positions from lo to hi.
double scan(const std::complex<double>* c, const double* u, std::size_t m, double lo, double hi)
{
    double step = (hi - lo) / (scan_points - 1);
    std::vector<std::complex<double>> turn(m);
    std::vector<std::complex<double>> step_turn(m);
    // Each term's rotation is advanced by one complex multiplication per position, which saves a
    // sine and cosine for each sample at each of the 33 positions.
    for (std::size_t i = 0; i < m; ++i) {
        turn[i] = std::polar(1.0, -two_pi * lo * u[i]);
        step_turn[i] = std::polar(1.0, -two_pi * step * u[i]);
    }
    double best = lo;
    // Below any power, so an all-zero sum still picks lo. Equal powers keep the lowest position.
    double best_power = -1.0;
    for (int j = 0; j < scan_points; ++j) {
        std::complex<double> sum = 0.0;
        for (std::size_t i = 0; i < m; ++i) {
            sum += c[i] * turn[i];
            turn[i] *= step_turn[i];
        }
        double power = std::norm(sum);
        if (power > best_power) {
            best_power = power;
            best = lo + j * step;
        }
    }
    return best;
}

struct power_slope {
    double slope;  // of |sum|^2 against z
    double bend;
};

// Each derivative by z brings down a factor -i 2 pi u, so s1 and s2 are the sums weighted by u and
// u squared, with the constant factor applied after the loop.
power_slope slope_at(const std::complex<double>* c, const double* u, std::size_t m, double z)
{
    std::complex<double> s0 = 0.0, s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        std::complex<double> t = c[i] * std::polar(1.0, -two_pi * z * u[i]);
        s0 += t;
        s1 += t * u[i];
        s2 += t * (u[i] * u[i]);
    }
    const std::complex<double> minus_ik(0.0, -two_pi);
    std::complex<double> d1 = minus_ik * s1;
    std::complex<double> d2 = minus_ik * minus_ik * s2;
    return {2 * std::real(std::conj(s0) * d1), 2 * (std::norm(d1) + std::real(std::conj(s0) * d2))};
}

// Newton's steps toward the maximum within [a, b], halving the bracket
// where a step would leave it.
double refine(const std::complex<double>* c, const double* u, std::size_t m, double a, double b,
              double z)
{
    for (int k = 0; k < 100; ++k) {
        power_slope p = slope_at(c, u, m, z);
        // A rising power puts the maximum above z, a falling one below, so each step also narrows
        // the bracket.
        if (p.slope > 0)
            a = z;
        else
            b = z;
        // Newton's step leads to a maximum only where the bend is negative; elsewhere a - 1.0 lies
        // outside the bracket on purpose and forces the halving below.
        double next = p.bend < 0 ? z - p.slope / p.bend : a - 1.0;
        if (!(next > a && next < b))
            next = 0.5 * (a + b);
        bool done = std::fabs(next - z) < position_tol;
        z = next;
        if (done || b - a < position_tol)
            break;
    }
    return z;
}

}  // namespace

std::complex<double> shifted_sum(const std::complex<double>* c, const double* u, std::size_t m,
                                 double z)
{
    std::complex<double> sum = 0.0;
    for (std::size_t i = 0; i < m; ++i)
        sum += c[i] * std::polar(1.0, -two_pi * z * u[i]);
    return sum;
}

double best_position(const std::complex<double>* c, const double* u, const double* phase,
                     std::size_t m)
{
    // Relies on u ascending. No samples, or u all zero, leave nothing to search, and the position
    // is 0.
    double u_max = m ? u[m - 1] : 0.0;
    if (!(u_max > 0))
        return 0.0;
    const double limit = max_feed_position;
    // Half the scan's width: 0.125 * 32 / 2 = 2, over u_max. For u_max = 2 that is 1 wavelength
    // either side in steps of 0.0625.
    double reach = scan_step * (scan_points - 1) / 2 / u_max;
    double centre = first_estimate(c, u, phase, m);
    double lo = 0, hi = 0, best = centre;
    for (int move = 0; move <= scan_moves; ++move) {
        lo = std::max(centre - reach, -limit);
        hi = std::min(centre + reach, limit);
        best = scan(c, u, m, lo, hi);
        // An end lying on the limit itself doesn't count, as the scan can't move past it.
        bool at_end = (best == lo && lo > -limit) || (best == hi && hi < limit);
        if (!at_end)
            break;
        centre = best;
    }
    double step = (hi - lo) / (scan_points - 1);
    // The bracket is one scan step either side of best, cut at the limit. If the power still rises
    // at the upper limit, the bracket closes there and the limit is returned.
    double z = refine(c, u, m, std::max(best - step, -limit), std::min(best + step, limit), best);
    // The bracket may hold a lower local maximum, so the refined position is kept only if it is no
    // worse than the scanned one.
    if (std::norm(shifted_sum(c, u, m, z)) < std::norm(shifted_sum(c, u, m, best)))
        return best;
    return z;
}
