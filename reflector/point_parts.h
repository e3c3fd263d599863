#pragma once

#include <complex>
#include <cstddef>

#include "reflector/efficiency.h"

// The parts of the field at fine grid point i (feed.factors.parts holds
// them once the factors are worked out), scaled by feed.factors.scale.
point_parts point_parts_of(const feed_fields& feed, std::size_t i);
