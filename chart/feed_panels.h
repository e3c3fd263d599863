#pragma once

#include <string>
#include <vector>

#include "chart/page.h"
#include "reflector/efficiency.h"

// The panels of a feed's pages: its patterns, its efficiencies, the
// aperture efficiency against the feed position.

// The pattern panels' lowest level, in dB below the peak.
constexpr double db_bottom = -50.0;
// The six efficiency curves and the output columns they draw, in one order.
extern const curve_style efficiency_styles[6];
extern const char* const efficiency_curves[6];

// The feed's patterns of the three planes, a dotted line at each angle
// of marks.
void pattern_panel(page& p, const feed_fields& ff, const frame& f,
                   const std::vector<double>& marks = {});

// The aperture efficiency against the feed position z, marked at centre.
void position_panel(page& p, const std::vector<double>& z, const std::vector<double>& aperture,
                    double centre, const std::string& xtitle, frame f);

