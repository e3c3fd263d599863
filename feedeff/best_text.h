#pragma once

#include <string>

#include "feedeff/analysis.h"

// Where the best row's feed sits, for its summary line: "phase centre Z
// wavelengths", or with a position imposed "feed position Z wavelengths
// (best phase centre C)".
std::string best_position_text(const feed_analysis& a);
