#pragma once

#include <cstddef>

#include "feedeff/cut_pair.h"

// Runs feedeff's analysis of the cuts with options picked by seed, and
// writes every output format and the plot in memory; aborts on a
// non-finite number in any of them. A feed_error is an answer, not a
// fault.
void run_feedeff_outputs(const cut_pair& cuts, std::size_t seed);
