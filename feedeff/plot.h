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

// The title line of a page: in one font, as every other text line;
// Greek in it: runs of the Latin-1 and the Symbol font, centred together.
std::string title_line(const std::string& title);

// The start of every feedeff page: the EPS header and the procedures the
// pages use.
std::string plot_prolog();

// The page's title line, centred at its head: in one font as every other
// text line, or with Greek in it runs of the Latin-1 and the Symbol font
// centred together.
std::string title_line(const std::string& title);
