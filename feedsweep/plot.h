#pragma once

#include <string>

#include "sweep/sweep_result.h"

// A one-page EPS plot of the sweep: for one name the metrics against it;
// for two a map of the goal over the grid with the best point marked;
// for more the goal against each name through the best point.
std::string sweep_plot_text(const sweep_result& s);
