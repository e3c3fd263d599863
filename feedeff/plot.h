#pragma once

#include <string>

#include "dish/analysis.h"
#include "feedeff/page_facts.h"

// A one-page EPS report of the analysis (made with its sweep): the
// patterns of the three planes, the efficiencies against f/D and the
// aperture efficiency against the feed position.
std::string plot_text(const feed_analysis& a, const page_facts& facts, const std::string& title);

// The input line of a page: the files and what they hold.
std::string input_line(const page_facts& facts, const feed_analysis& a);
