#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// A line of a labelled block: the label, the value right-aligned in its
// column, the unit.
std::string block_line(const std::string& label, const std::string& value, const char* unit);

// The number as its text to that many decimals reads back, so that the
// JSON shows the table's digits.
nlohmann::ordered_json number_json(double v, int decimals);

// The same, or null for none.
nlohmann::ordered_json optional_number(const std::optional<double>& v, int decimals);
