#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "reflector/beam.h"

// The secondary pattern's summary lines, as the table shows them.
std::string beam_block_text(const dish_beam& b);

// The same as a JSON object.
nlohmann::ordered_json beam_json(const dish_beam& b);

// The cuts: a heading line of the column keys, then a line an angle.
std::string beam_csv_text(const dish_beam& b);
