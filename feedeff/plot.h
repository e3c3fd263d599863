#pragma once

#include <string>

#include "dish/analysis.h"

// A one-page EPS report of the analysis (made with its sweep): the
// patterns of the three planes, the efficiencies against f/D and the
// aperture efficiency against the feed position.
std::string plot_text(const feed_analysis& a, const std::string& title);
