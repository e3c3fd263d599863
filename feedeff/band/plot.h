#pragma once

#include <string>

#include "dish/band.h"

// A one-page EPS report of a band: the efficiencies and the gain against
// frequency, and each frequency's own best feed position with the one
// the band uses.
std::string band_plot_text(const band_analysis& b, const std::string& title);
