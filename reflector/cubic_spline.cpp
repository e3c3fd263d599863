/*
 * Builds and evaluates a cubic spline whose end slopes are estimated from the data. The bends are
 * solved once from the knots, then passed with the same x and y to the evaluation, which can serve
 * many points without solving again.
 */
#include "reflector/cubic_spline.h"

#include <algorithm>
#include <cstddef>

namespace {

// Slope at x[first] of the polynomial through the count points from
// first on (first the end point itself, the others on one side of it).
double end_slope(const std::vector<double>& x, const std::vector<double>& y,
                 const std::size_t* nodes, std::size_t count)
{
    // Sums each y times the derivative at x0 of its Lagrange basis polynomial. For x = 0, 1, 2 the
    // terms are -1.5, 2 and -0.5, so y = 0, 1, 4 gives slope 0, as x squared has there.
    double x0 = x[nodes[0]];
    double slope = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        double xk = x[nodes[k]];
        double term;
        if (k == 0) {
            term = 0.0;
            for (std::size_t j = 1; j < count; ++j)
                term += 1.0 / (x0 - x[nodes[j]]);
        } else {
            term = 1.0 / (xk - x0);
            for (std::size_t j = 1; j < count; ++j)
                if (j != k)
                    term *= (x0 - x[nodes[j]]) / (xk - x[nodes[j]]);
        }
        slope += term * y[nodes[k]];
    }
    return slope;
}

}  // namespace

std::vector<double> spline_bends(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::size_t n = x.size();
    const std::size_t count = std::min<std::size_t>(n, 4);
    std::size_t head[4] = {};
    std::size_t tail[4] = {};
    for (std::size_t k = 0; k < count; ++k) {
        head[k] = k;
        // Counted backwards so that the last knot comes first, where end_slope takes its slope.
        tail[k] = n - 1 - k;
    }
    double yp1 = end_slope(x, y, head, count);
    double ypn = end_slope(x, y, tail, count);

    // The clamped spline's tridiagonal system, eliminated downward.
    std::vector<double> y2(n);
    std::vector<double> u(n);
    // Until the back substitution, y2 and u hold the coefficients of bend[i] = y2[i] * bend[i + 1]
    // + u[i]. With x rising, y2 stays between -0.5 and 0, so no divisor comes near zero.
    y2[0] = -0.5;
    u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        double p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        double d = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6.0 * d / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }
    double h = x[n - 1] - x[n - 2];
    double un = (3.0 / h) * (ypn - (y[n - 1] - y[n - 2]) / h);
    y2[n - 1] = (un - 0.5 * u[n - 2]) / (0.5 * y2[n - 2] + 1.0);
    for (std::size_t k = n - 1; k-- > 0;)
        y2[k] = y2[k] * y2[k + 1] + u[k];
    return y2;
}

void spline_values(const std::vector<double>& x, const std::vector<double>& y,
                   const std::vector<double>& bends, const std::vector<double>& at,
                   std::vector<double>& out)
{
    out.resize(at.size());
    std::size_t lo = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
        // The interval only moves forward, hence the rising order of at; stopping at the last
        // interval keeps lo + 1 a valid knot.
        while (lo + 2 < x.size() && x[lo + 1] < at[i])
            ++lo;
        double h = x[lo + 1] - x[lo];
        double a = (x[lo + 1] - at[i]) / h;
        double b = (at[i] - x[lo]) / h;
        // The bend terms vanish at both knots, so the curve meets y there.
        out[i] = a * y[lo] + b * y[lo + 1] +
                 ((a * a * a - a) * bends[lo] + (b * b * b - b) * bends[lo + 1]) * h * h / 6.0;
    }
}
