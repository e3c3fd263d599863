#pragma once

#include "model/feedphase.h"

// Trigonometric weights of the 1-degree grid. Each table is computed once
// per process, with the same expressions the integrals used to evaluate at
// every step, so every entry has the bits those evaluations had.

// Interval i - 1 .. i (entries 1..180; entry 0 is 0) at its midpoint
// theta = (i - 0.5) / crad: tan(0.5 * theta) and sin(theta).
const angle_table& half_angle_tangents();
const angle_table& midpoint_sines();

// cos(i / crad) for the whole degrees i = 0..180.
const angle_table& degree_cosines();
