#include "feedsweep/plot.h"

std::string sweep_plot_text(const sweep_result&) { return "%!PS-Adobe-3.0 EPSF-3.0\n"; }
