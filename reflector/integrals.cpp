#include "reflector/integrals.h"

#include <algorithm>
#include <cmath>

namespace {

// A bound closer than this to a sample, relative to the grid's length,
// is taken as the sample.
constexpr double grid_snap = 1e-12;

// First of the four samples whose cubic serves the step from x_j.
std::size_t cubic_start(std::size_t j, std::size_t n)
{
    return j == 0 ? 0 : std::min(j - 1, n - 4);
}

// Integrals over [0, s] of the Lagrange cubics of the nodes 0, 1, 2, 3.
void lagrange_integrals(double s, double out[4])
{
    double s2 = s * s;
    double s3 = s2 * s;
    double s4 = s3 * s;
    out[0] = -(s4 / 4 - 2 * s3 + 11 * s2 / 2 - 6 * s) / 6;
    out[1] = (s4 / 4 - 5 * s3 / 3 + 3 * s2) / 2;
    out[2] = -(s4 / 4 - 4 * s3 / 3 + 3 * s2 / 2) / 2;
    out[3] = (s4 / 4 - s3 + s2) / 6;
}

void add_whole_steps(std::vector<double>& w, std::size_t j, double h, double sign)
{
    if (j == 1) {
        double part[4];
        lagrange_integrals(1.0, part);
        for (int k = 0; k < 4; ++k)
            w[k] += sign * h * part[k];
        return;
    }
    std::size_t simpson_end = j % 2 == 0 ? j : j - 3;
    for (std::size_t i = 0; i + 2 <= simpson_end; i += 2) {
        w[i] += sign * h / 3;
        w[i + 1] += sign * 4 * h / 3;
        w[i + 2] += sign * h / 3;
    }
    if (simpson_end != j) {
        const double eighths[4] = {1, 3, 3, 1};
        for (int k = 0; k < 4; ++k)
            w[simpson_end + k] += sign * 3 * h / 8 * eighths[k];
    }
}

// Steps of h from 0 to x, within the grid, snapped to a whole number
// when that close to one.
double steps_to(std::size_t n, double h, double x)
{
    double last = static_cast<double>(n - 1);
    double steps = std::min(x / h, last);
    if (std::fabs(steps - std::round(steps)) < grid_snap * last)
        steps = std::round(steps);
    return steps;
}

// The weights the integral over [0, x] touches: those up to two past
// its last whole step, the first four at least.
std::size_t weights_to(std::size_t n, double h, double x)
{
    const std::size_t j = static_cast<std::size_t>(steps_to(n, h, x));
    return std::min(n, std::max<std::size_t>(j + 3, 4));
}

// Adds sign times the weights of the integral over [0, x].
void add_from_zero(std::vector<double>& w, std::size_t n, double h, double x, double sign)
{
    double steps = steps_to(n, h, x);
    std::size_t j = static_cast<std::size_t>(steps);
    add_whole_steps(w, j, h, sign);
    double t = steps - static_cast<double>(j);
    if (t <= 0)
        return;
    std::size_t p = cubic_start(j, n);
    double off = static_cast<double>(j - p);
    double upper[4];
    double lower[4];
    lagrange_integrals(off + t, upper);
    lagrange_integrals(off, lower);
    for (int k = 0; k < 4; ++k)
        w[p + k] += sign * h * (upper[k] - lower[k]);
}

}  // namespace

std::vector<double> integral_weights(std::size_t n, double h, double a, double b)
{
    std::size_t touched = weights_to(n, h, b);
    if (a > 0)
        touched = std::max(touched, weights_to(n, h, a));
    std::vector<double> w(touched, 0.0);
    add_from_zero(w, n, h, b, 1.0);
    if (a > 0)
        add_from_zero(w, n, h, a, -1.0);
    while (!w.empty() && w.back() == 0.0)
        w.pop_back();
    return w;
}

std::vector<double> weights_to_end(std::size_t n, double h, double a)
{
    const double length = h * static_cast<double>(n - 1);
    std::vector<double> w = integral_weights(n, h, 0.0, std::max(length - a, 0.0));
    w.resize(n, 0.0);
    std::reverse(w.begin(), w.end());
    return w;
}

std::size_t nearest_four(std::size_t n, double h, double x)
{
    double steps = std::max(x / h, 0.0);
    return cubic_start(std::min(static_cast<std::size_t>(steps), n - 2), n);
}

double cubic_at(const double* f, double s)
{
    double l0 = -(s - 1) * (s - 2) * (s - 3) / 6;
    double l1 = s * (s - 2) * (s - 3) / 2;
    double l2 = -s * (s - 1) * (s - 3) / 2;
    double l3 = s * (s - 1) * (s - 2) / 6;
    return l0 * f[0] + l1 * f[1] + l2 * f[2] + l3 * f[3];
}

double interpolate(const double* f, std::size_t n, double h, double x)
{
    std::size_t p = nearest_four(n, h, x);
    return cubic_at(f + p, x / h - static_cast<double>(p));
}

step_weights step_weights_of(std::size_t n, std::size_t j, double t)
{
    step_weights s;
    s.first = cubic_start(j, n);
    double off = static_cast<double>(j - s.first);
    double upper[4];
    double lower[4];
    lagrange_integrals(off + t, upper);
    lagrange_integrals(off, lower);
    for (int k = 0; k < 4; ++k)
        s.w[k] = upper[k] - lower[k];
    return s;
}
