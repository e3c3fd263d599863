#pragma once

#include <string>

#include "feedeff/analysis.h"
#include "feedeff/noise_analysis.h"
#include "feedeff/noise_analysis.h"
#include "feedeff/options.h"

// The text right-aligned in width characters.
std::string padded(const std::string& text, int width);

// Each takes the noise report of --noise, or none.

// Each takes the report of --noise, or none.

// The rows as aligned columns, efficiencies in percent, and a line
// naming the best row.
std::string table_text(const feedeff_options& opts, const feed_analysis& a,
                       const noise_report* noise);

// A heading line of the column keys, then one line a row.
std::string csv_text(const feed_analysis& a, const noise_report* noise);

// The inputs, every row under the column keys (null where empty) and the
// best row.
std::string json_text(const feedeff_options& opts, const feed_analysis& a,
                      const noise_report* noise);

// The text of the chosen format.
std::string output_text(const feedeff_options& opts, const feed_analysis& a,
                        const noise_report* noise);
