/*
 * Fits a cubic spline to tabulated points and evaluates it. Spline solves a tridiagonal system for
 * the second derivatives: a forward pass leaves the reduced coefficients in y2 and u, and a
 * backward pass turns them into the solution in place. Splint needs that y2 together with the same
 * x, y and n.
 */
#include "analysis/spline.h"

#include <cmath>
#include <iostream>

#include "model/constants.h"

// Slopes above this leave an end natural instead of clamped.
constexpr double natural_slope = 9.9e+29;

void Spline(const double* x, const double* y, int n, double* y2)
{
    double u[max_ang];
    double yp1 = (y[1] - y[0]) / (x[1] - x[0]);
    double ypn = (y[n] - y[n - 1]) / (x[n] - x[n - 1]);

    if (yp1 > natural_slope) {
        y2[0] = 0.0;
        u[0] = 0.0;
    } else {
        y2[0] = -0.5;
        u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
    }

    for (int i = 1; i < n; ++i) {
        double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        double p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6.0 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }

    double qn;
    double un;
    if (ypn > natural_slope) {
        qn = 0.0;
        un = 0.0;
    } else {
        qn = 0.5;
        un = (3.0 / (x[n] - x[n - 1])) * (ypn - (y[n] - y[n - 1]) / (x[n] - x[n - 1]));
    }

    y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + 1.0);
    // Runs downwards because each entry needs the finished one above it.
    for (int k = n - 1; k >= 0; --k)
        y2[k] = y2[k] * y2[k + 1] + u[k];
}

void Splint(const double* xa, const double* ya, const double* y2a, int n, double x, double& y)
{
    int klo = 0;
    int khi = n;
    // Bisection keeps xa[klo] <= x < xa[khi] for x inside the data; an x outside ends in the first
    // or last interval.
    while (khi - klo > 1) {
        int k = (khi + klo) / 2;
        if (xa[k] > x)
            khi = k;
        else
            klo = k;
    }

    double h = xa[khi] - xa[klo];
    if (h == 0.0) {
        std::cerr << "Bad xa input to routine splint" << nl;
        y = ya[klo];
        return;
    }
    // The weights of the two knots sum to 1: x = 2.25 between knots at 2 and 3 gives a = 0.75 and
    // b = 0.25. At a knot the bend is zero, which leaves the knot's own value.
    double a = (xa[khi] - x) / h;
    double b = (x - xa[klo]) / h;
    double bend = (a * a * a - a) * y2a[klo] + (b * b * b - b) * y2a[khi];
    double cubic = bend * (h * h) / 6.0;
    // Over an interval wider than about 1e154, h * h alone overflows although
    // the term, whose second derivatives shrink as 1/h^2, does not.
    if (!std::isfinite(cubic))
        cubic = bend * h / 6.0 * h;
    y = a * ya[klo] + b * ya[khi] + cubic;
}
