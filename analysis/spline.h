#pragma once

// Cubic spline through (x[0..n], y[0..n]), x strictly increasing, n <= 180.
// Each end is clamped to the slope of its end chord.
void Spline(const double* x, const double* y, int n, double* y2);

// The spline of Spline's y2 evaluated at x; extrapolates outside the data.
void Splint(const double* xa, const double* ya, const double* y2a, int n, double x, double& y);
