#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "reflector/efficiency.h"

// The half-angle, degrees, between the smallest and the largest of the
// sampled ones, where value is largest, found to 0.01 degree. The samples
// (half-angle, value, in any order) are the search's first scan, its gaps
// filled to at most 5 degrees; a golden-section search between the
// neighbours of the best follows. Every half-angle value is asked for
// is kept in tried when given. Whatever value throws passes on.
double best_half_angle(const std::function<double(double)>& value,
                       std::vector<std::pair<double, double>> samples,
                       std::vector<std::pair<double, double>>* tried = nullptr);

// The row of the half-angle, between the smallest and the largest of the
// rows', where the aperture efficiency is largest, found so; every
// half-angle tried at its own best phase centre, or at dish.shift, as the
// rows were. feed_error as efficiency_at.
efficiency_row best_half_angle_row(const feed_fields& feed, const std::vector<efficiency_row>& rows,
                                   const dish_setup& dish);
