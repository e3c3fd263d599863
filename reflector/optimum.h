#pragma once

#include <functional>
#include <vector>

#include "reflector/efficiency.h"

// The half-angle within lo_deg..hi_deg, degrees, where value is largest,
// found to 0.01 degree: a scan in steps of half a degree, then a
// golden-section search between the scanned neighbours of the best.
// Whatever value throws passes on.
double best_half_angle(const std::function<double(double)>& value, double lo_deg, double hi_deg);

// The row of the half-angle within lo_deg..hi_deg where the aperture
// efficiency is largest, found so; every half-angle tried at its own best
// phase centre, or at dish.shift, and kept in tried when given, for
// another search over the same limits. feed_error as efficiency_at.
efficiency_row best_half_angle_row(const feed_fields& feed, double lo_deg, double hi_deg,
                                   const dish_setup& dish,
                                   std::vector<efficiency_row>* tried = nullptr);
