#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "dish/noise_analysis.h"
#include "dish/offset_analysis.h"
#include "cli/feed_options.h"

// The geometry block, the row under its headings and, with the beam, its
// summary: the table; the row under its CSV heading; or all as JSON.
// With --noise, the block of the noise against elevation after the row.
std::string offset_output_text(const feedeff_options& opts, const offset_analysis& a,
                               const std::vector<elevation_noise>* noise = nullptr);

// The CSV heading of the offset row.
std::string offset_csv_heading();

// The secondary pattern's summary lines, as the table shows them.
std::string beam_block_text(const dish_beam& b);

// The same as a JSON object.
nlohmann::ordered_json beam_json(const dish_beam& b);

// The cuts: a heading line of the column keys, then a line an angle.
std::string beam_csv_text(const dish_beam& b);

// The geometry block's lines, as the table shows them.
std::string geometry_block_text(const offset_analysis& a);
