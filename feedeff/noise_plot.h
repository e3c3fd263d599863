#pragma once

#include <string>

#include "feedeff/analysis.h"
#include "feedeff/noise_analysis.h"
#include "feedeff/noise_options.h"

// The EPS page of --noise: T_A and its parts and G/T against elevation at
// the f/D best for G/T, and G/T against f/D beside the aperture
// efficiency.
std::string noise_plot_text(const feed_analysis& a, const noise_setup& setup,
                            const noise_report& n, const std::string& title);

// Where --plot FILE puts that page: FILE with "-noise" before its
// extension.
std::string noise_plot_path(const std::string& plot_path);
