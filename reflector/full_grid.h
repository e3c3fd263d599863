#pragma once

#include <cstddef>

#include "farfield/far_field.h"
#include "farfield/polarisation.h"
#include "reflector/efficiency.h"

// The Ludwig-3 field on the axis of sample s of a grid (its mean over
// phi at theta 0), in the grid's own time sign; feed_error when the grid
// does not start at theta 0 or the sample is missing.
ludwig3 grid_axis_field(const far_field& f, std::size_t s);

// Sample s of a full grid (phi evenly over 0..360 in at least
// min_grid_phi steps, or unevenly in steps of max_uneven_phi_step at most,
// resampled evenly; theta covering 0..180, uneven in steps no coarser than
// max_uneven_theta_step below 90 degrees and max_uneven_back_theta_step
// beyond) in the polarisation pol (not
// automatic), on the fine grid without the BOR1 assumption: CO, the mean
// power and the largest cross-polar field over phi, the E-plane, H-plane
// (phi = 0 and 90 for x and the circular ones, 90 and 0 for y) and
// 45-degree cuts, and the BOR1 content. Each is worked out on the grid's
// own theta and resampled in theta by cubic splines. feed_error, saying
// what is wrong, when the grid is not such a grid or holds a value out of
// range.
feed_fields grid_feed(const far_field& f, std::size_t s, polarisation pol);

// The fewest phi a full grid may hold: steps of 45 degrees at most.
constexpr std::size_t min_grid_phi = 8;
