#pragma once

#include <string>
#include <vector>

#include "farfield/cuts.h"
#include "feedeff/analysis.h"

// The analysis of a NEC-2 output's two cuts in the polarisation the
// request asks (automatic: the strongest on the axis of x, y, rhcp and
// lhcp): linear ones cut as nec2cuts cuts them, circular ones by the BOR1
// law of both linear parts. feed_error, naming the file, when the output
// gives no two sound cuts or the polarisation is refused.
feed_analysis analyse_nec_file(const std::string& path, const cut_request& request,
                               const dish_setup& dish, const std::vector<double>& f_over_d,
                               bool sweep);
