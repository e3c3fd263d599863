#pragma once

#include <string>
#include <vector>

#include "chart/page.h"

// The text lines at the top of a page, each within the page's width.

// The widest a line centred on the page may be, points.
constexpr double page_text_width = 530;
// The size of the heading's lines under the title.
constexpr double heading_size = 9;

// The text in lines no wider than width at size, broken at spaces; a word
// wider than the width alone is cut short, ending in "...".
std::vector<std::string> wrapped_lines(const std::string& text, double size, double width);

// The parts, each wrapped to the page in at most three lines (the third
// ending in "..." where there were more), centred one under the other from
// the baseline y down; the y just below the last.
double heading(page& p, const std::vector<std::string>& parts, double y);

// The frame's top moved down to top, where it reaches higher.
frame under(frame f, double top);
