#pragma once

#include <cstddef>

#include "dish/cut_pair.h"
#include "farfield/nec_output.h"

// Runs feedeff's analysis of the cuts with options picked by seed, and
// writes every output format and the plot in memory; aborts on a
// non-finite number in any of them. A feed_error is an answer, not a
// fault.
void run_feedeff_outputs(const cut_pair& cuts, std::size_t seed);

// The same of a band: every frequency of the NEC-2 output in a 3 m dish,
// the feed at the band's best position or at one picked by seed.
void run_feedeff_band_outputs(const nec_output& nec, std::size_t seed);
