#pragma once

// Cubic spline through (x[0..n], y[0..n]), x strictly increasing,
// 1 <= n <= 180. Each end is clamped to the slope of its end chord, unless
// that slope is above 9.9e+29, which leaves the end natural. Writes the
// second derivatives y2[0..n].
void Spline(const double* x, const double* y, int n, double* y2);

// The spline of Spline's y2a evaluated at x; extrapolates outside the data
// with the end intervals' cubics. A zero-width bracket is reported on the
// error stream and gives ya of its left knot.
void Splint(const double* xa, const double* ya, const double* y2a, int n, double x, double& y);
