#pragma once

#include <cstddef>
#include <optional>

#include "farfield/far_field.h"
#include "reflector/dish_aperture.h"
#include "reflector/efficiency.h"
#include "reflector/offset.h"

// The aperture of a BOR1 feed in a prime-focus dish of diameter dish
// (wavelengths) and the half-angle's f/D, the phase taken about the axial
// position z, as rings over the open part (outside the feed's shadow).
aperture_rings prime_rings(const feed_fields& feed, double half_angle_deg, double dish,
                           std::optional<double> feed_dia, double z);

// The same dish fed by sample s of a field on its grid (as reflect_feed
// takes it, phi = 0 along x), polarised as sense: the symmetric offset
// dish's points over the open part (outside feed_dia / 2 of the axis).
aperture_points prime_points(const far_field& feed, std::size_t s, feed_sense sense,
                             double half_angle_deg, double dish, std::optional<double> feed_dia,
                             double z);
