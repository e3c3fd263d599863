#pragma once

#include <string>

#include "dish/offset_analysis.h"
#include "feedeff/page_facts.h"

// A one-page EPS report of a feed in an offset dish (made with its sweep):
// the geometry and the row above the feed's patterns (the rim cone's
// half-angle marked) and the aperture efficiency against the feed position.
std::string offset_plot_text(const offset_analysis& a, const page_facts& facts,
                             const std::string& title);

// The page's first line under the title: the frequency, then the dish
// named, its efficiency, gain, phase centre and cross-polar level.
std::string offset_summary(const offset_analysis& a, const std::string& dish);
