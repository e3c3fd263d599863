#pragma once

#include <string>

#include "cli/noise_options.h"
#include "dish/analysis.h"
#include "dish/noise_analysis.h"
#include "feedeff/page_facts.h"

// The EPS page of --noise: T_A and its parts and G/T against elevation at
// the f/D best for G/T, and G/T against f/D beside the aperture
// efficiency.
std::string noise_plot_text(const feed_analysis& a, const noise_setup& setup,
                            const noise_report& n, const page_facts& facts,
                            const std::string& title);

// The same page of an offset dish: T_A and G/T against elevation, under
// the lines about the dish.
std::string offset_noise_plot_text(const noise_setup& setup, const std::vector<elevation_noise>& block,
                                   const std::vector<std::string>& about, const std::string& title);

// Where --plot FILE puts that page: FILE with "-noise" before its
// extension.
std::string noise_plot_path(const std::string& plot_path);
