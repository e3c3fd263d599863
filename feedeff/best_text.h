#pragma once

#include <string>

#include "dish/analysis.h"

// Where the best f/D's feed sits, for its summary line: "phase centre Z
// wavelengths (M mm)", or with a position imposed "feed position Z
// wavelengths (M mm; best phase centre C)", the millimetres where the
// frequency is known.
std::string best_position_text(const feed_analysis& a);
