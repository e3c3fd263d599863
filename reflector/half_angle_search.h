#pragma once

#include <functional>
#include <vector>

// Half-angle steps the search resolves, degrees.
constexpr double half_angle_resolution = 0.01;

// The half-angle, degrees, where value is largest: a golden-section
// search to half_angle_resolution between the neighbours of the best of
// the sampled half-angles (angles with their values, in any order), or
// that sample where the search finds no larger value. The samples'
// first, at least one, when all are equal.
double best_half_angle(const std::function<double(double)>& value,
                       const std::vector<double>& angles, const std::vector<double>& values);
