#pragma once

#include <string>

#include "dish/band.h"
#include "feedeff/page_facts.h"

// A one-page EPS report of a band: the efficiencies and the gain against
// frequency, and each frequency's own best feed position with the one
// the band uses.
std::string band_plot_text(const band_analysis& b, const page_facts& facts,
                           const std::string& title);
