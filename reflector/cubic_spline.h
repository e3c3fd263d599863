#pragma once

#include <vector>

// Second derivatives of the cubic spline through (x_i, y_i), x strictly
// rising, at least 2 points. Each end takes the slope there of the cubic
// through the four nearest points (the parabola through three, the line
// through two).
std::vector<double> spline_bends(const std::vector<double>& x, const std::vector<double>& y);

// The spline at each of at (rising, within x's range), into out.
void spline_values(const std::vector<double>& x, const std::vector<double>& y,
                   const std::vector<double>& bends, const std::vector<double>& at,
                   std::vector<double>& out);
