#pragma once

#include <string>

#include "feedeff/analysis.h"

// A one-page EPS report of the analysis (made with its sweep): the
// patterns of the three planes, the efficiencies against f/D and the
// aperture efficiency against the feed position.
std::string plot_text(const feed_analysis& a, const std::string& title);

// The text as a PostScript string literal, in its parentheses: every byte
// outside printable ASCII as an octal escape.
std::string ps_literal(const std::string& text);

// The start of every feedeff page: the EPS header and the procedures the
// pages use.
std::string plot_prolog();

// The page's title line, centred at its top.
std::string title_line(const std::string& title);
