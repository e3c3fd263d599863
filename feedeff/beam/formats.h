#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "reflector/beam.h"

// The secondary pattern's summary lines, as the table shows them.
std::string beam_block_text(const dish_beam& b);

// The same as a JSON object, after the f/D of the dish it is of.
nlohmann::ordered_json beam_json(const dish_beam& b, double f_over_d);

// The same as a CSV block: a line of its keys, then a line of its values
// (empty where there is none).
std::string beam_summary_csv(const dish_beam& b, double f_over_d);

// The cuts: a heading line of the column keys, then a line an angle.
std::string beam_csv_text(const dish_beam& b);
