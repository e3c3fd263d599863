#pragma once

#include "model/feedphase.h"

// Trigonometric weights of the 1-degree grid, each table computed once per
// process. An entry holds the bits of its expression below, evaluated as
// written.

// Interval i - 1 .. i (entries 1..180; entry 0 is 0) at its midpoint
// theta = (i - 0.5) / crad: tan(0.5 * theta) and sin(theta).
const angle_table& half_angle_tangents();
const angle_table& midpoint_sines();

// cos(i / crad) for the whole degrees i = 0..180.
const angle_table& degree_cosines();
