#pragma once

#include <optional>

#include "reflector/dish_aperture.h"
#include "reflector/efficiency.h"

// The aperture of a BOR1 feed in a prime-focus dish of diameter dish
// (wavelengths) and the half-angle's f/D, the phase taken about the axial
// position z, as rings over the open part (outside the feed's shadow).
aperture_rings prime_rings(const feed_fields& feed, double half_angle_deg, double dish,
                           std::optional<double> feed_dia, double z);
