#pragma once

#include <cstddef>
#include <vector>

// Quadrature and interpolation on a uniform grid x_i = i * h, i = 0..n-1,
// every rule exact for cubics.

// Weights w of the integral over [a, b], 0 <= a <= b <= (n - 1) h, as the
// sum of w_i f_i; n >= 4. Simpson's rule over whole steps (the
// three-eighths rule closing an odd count), each fraction of a step by the
// cubic through the four nearest samples. The vector ends at its last
// weight that is not zero.
std::vector<double> integral_weights(std::size_t n, double h, double a, double b);

// Weights of the integral over [a, (n - 1) h] built from its far end:
// the mirror of integral_weights over [0, (n - 1) h - a], n of them.
// Beside integral_weights over [0, a] it splits a whole integral at a
// with each part's own rule, so that a field that ends at a puts none of
// its power in the part beyond.
std::vector<double> weights_to_end(std::size_t n, double h, double a);

// First of the four samples nearest to x (0 <= x <= (n - 1) h), whose
// cubic serves x's step; n >= 4.
std::size_t nearest_four(std::size_t n, double h, double x);

// The cubic through f[0..3] (at 0, 1, 2, 3) at s.
double cubic_at(const double* f, double s);

// The cubic through the four samples nearest to x, at x; n >= 4.
double interpolate(const double* f, std::size_t n, double h, double x);

// The weights w of the integral over [x_j, x_j + t h], 0 <= t <= 1,
// j < n - 1, of the cubic through the four samples nearest to that step,
// as the sum of w_k f_{first + k} in units of h; n >= 4.
struct step_weights {
    std::size_t first = 0;
    double w[4] = {};
};
step_weights step_weights_of(std::size_t n, std::size_t j, double t);
