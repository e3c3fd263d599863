/*
 * Refines the best of a set of sampled half-angles with a continuous search. best_half_angle takes
 * the sample of largest value, brackets it with its neighbours in angle and hands that bracket to
 * brent_maximum, which works on the negated value as a minimisation. The search result replaces
 * the sample only when its value is strictly larger.
 */
#include "reflector/half_angle_search.h"

#include <algorithm>
#include <cmath>

#include "farfield/plane_cut.h"

namespace {

const double golden = (3 - std::sqrt(5.0)) / 2;
const double relative = 1e-10;  // of the angle: the search's own resolution

struct brent_result {
    double at;
    double value;
};

// Brent's search of [lo, hi] for the largest value, parabolic steps with
// golden-section ones where those do not shrink the bracket, to within
// half_angle_resolution of the maximum.
brent_result brent_maximum(const std::function<double(double)>& value, double lo, double hi)
{
    const double tol_abs = half_angle_resolution / 2;
    double x = lo + golden * (hi - lo), w = x, v = x;
    double fx = -value(x), fw = fx, fv = fx;
    double d = 0, e = 0;
    for (;;) {
        const double m = (lo + hi) / 2;
        const double tol = relative * std::fabs(x) + tol_abs / 2;
        // Stops once the farther end of the bracket is within 2 * tol of x, about 0.005 degrees as
        // tol_abs is 0.005.
        if (std::fabs(x - m) <= 2 * tol - (hi - lo) / 2)
            return {x, -fx};
        bool parabolic = false;
        if (std::fabs(e) > tol) {
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0)
                p = -p;
            q = std::fabs(q);
            // A parabolic step must be shorter than half of the earlier step e and land inside
            // (lo, hi). Points that define no parabola give q = 0, which fails the strict
            // comparison.
            if (std::fabs(p) < std::fabs(q * e / 2) && p > q * (lo - x) && p < q * (hi - x)) {
                e = d;
                d = p / q;
                const double u = x + d;
                if (u - lo < 2 * tol || hi - u < 2 * tol)
                    d = x < m ? tol : -tol;
                parabolic = true;
            }
        }
        if (!parabolic) {
            e = (x < m ? hi : lo) - x;
            d = golden * e;
        }
        const double u = std::fabs(d) >= tol ? x + d : x + (d > 0 ? tol : -tol);
        const double fu = -value(u);
        if (fu <= fx) {
            (u < x ? hi : lo) = x;
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? lo : hi) = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
}

}  // namespace

double best_half_angle(const std::function<double(double)>& value,
                       const std::vector<double>& angles, const std::vector<double>& values)
{
    if (angles.empty() || angles.size() != values.size())
        throw feed_error("there are no rows to search between");
    std::size_t best = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] > values[best])
            best = i;
    double lo = angles[best], hi = angles[best];
    // The angles may be unsorted, so the nearest on either side are found by a scan. At an end of
    // the range lo or hi stays on the sample itself, and a lone sample is returned as it is.
    for (double a : angles) {
        if (a < angles[best] && (lo == angles[best] || a > lo))
            lo = a;
        if (a > angles[best] && (hi == angles[best] || a < hi))
            hi = a;
    }
    if (!(hi > lo))
        return angles[best];
    const brent_result r = brent_maximum(value, lo, hi);
    return r.value > values[best] ? r.at : angles[best];
}
