#pragma once

#include "feedeff/analysis.h"
#include "feedeff/options.h"

// What feedeff reports for its parsed options: the cuts of their inputs
// (opts.nec_path, or the two pattern files) analysed, with the plot's
// position sweep when they ask for a plot. feed_error when it cannot be
// had.
feed_analysis feedeff_analysis(const feedeff_options& opts);
