#pragma once

#include "reflector/efficiency.h"

// The row of the half-angle within lo_deg..hi_deg where the aperture
// efficiency is largest, found to 0.01 degree; every half-angle tried at
// its own best phase centre, or at dish.shift. feed_error as
// efficiency_at.
efficiency_row best_half_angle_row(const feed_fields& feed, double lo_deg, double hi_deg,
                                   const dish_setup& dish);
