#pragma once

#include <string>

#include "feedeff/page_facts.h"
#include "reflector/beam.h"

// A one-page EPS of the dish's secondary pattern: co- and cross-polar
// levels of the planes phi = 0, 45 and 90, under the summary's lines.
// What the beam page says of its dish: offset or prime-focus, and a line
// naming the dish's f/D and frequency.
struct beam_page {
    bool offset;
    std::string dish_line;
};

std::string beam_plot_text(const dish_beam& b, const beam_page& kind, const page_facts& facts,
                           const std::string& title);

// The beam page's file beside the plot: "-beam" before the plot's
// ending, or at the end of a name without one.
std::string beam_plot_path(const std::string& plot_path);
