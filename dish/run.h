#pragma once

#include "dish/analysis.h"
#include "dish/feed_input.h"
#include "dish/request.h"

// The prime-focus analysis feedeff prints of what was read with these
// options: the dish in wavelengths at the input's frequency, at --focal's
// f/D when given, with the plot's position sweep when sweep is set.
feed_analysis prime_focus_analysis(const feed_input& in, const feed_request& opts, bool sweep);
