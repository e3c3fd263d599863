#pragma once

#include <cstddef>
#include <vector>

#include "sweep/grid.h"
#include "sweep/point.h"

// For each point of the grid, the first point whose filled model is byte
// for byte the same: itself when none before it is. Such a point is run
// once and its result given to the others.
std::vector<std::size_t> first_alike(const sweep_setup& setup, const grid& g);

// The result of point i copied from that of its first alike.
point_result alike_result(const point_result& first, const std::vector<double>& values);
