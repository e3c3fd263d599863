#pragma once

#include <string>

#include "feedeff/analysis.h"
#include "feedeff/options.h"

// The rows as aligned columns, efficiencies in percent, and a line
// naming the best row.
std::string table_text(const feed_analysis& a);

// A heading line of the column keys, then one line a row.
std::string csv_text(const feed_analysis& a);

// The inputs, every row under the column keys (null where empty) and the
// best row.
std::string json_text(const feedeff_options& opts, const feed_analysis& a);

// The text of the chosen format.
std::string output_text(const feedeff_options& opts, const feed_analysis& a);
