#pragma once

#include <vector>

#include "reflector/efficiency.h"

// The row of the half-angle, between the smallest and the largest of the
// rows', where the aperture efficiency is largest, found to 0.01 degree;
// every half-angle tried at its own best phase centre, or at dish.shift,
// as the rows were. The rows are the search's first scan, its gaps
// filled to at most 5 degrees. feed_error as efficiency_at.
efficiency_row best_half_angle_row(const feed_fields& feed, const std::vector<efficiency_row>& rows,
                                   const dish_setup& dish);
