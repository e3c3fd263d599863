#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/columns.h"

// Values under columns, a line a row: every table of feedeff's outputs
// is one, written alike as text, CSV and JSON.
struct column_grid {
    std::vector<const column*> columns;
    std::vector<std::vector<std::optional<double>>> rows;  // a value a column
};

// Two heading lines (names, units), then the rows, aligned.
std::string grid_table(const column_grid& grid);

// A line of the column keys, then the rows.
std::string grid_csv(const column_grid& grid);

// One row as a JSON object under the column keys: the numbers the CSV
// shows, null where it shows none.
nlohmann::ordered_json grid_json_row(const std::vector<const column*>& columns,
                                     const std::vector<std::optional<double>>& values);

// The number with these decimals, as the CSV writes it.
nlohmann::ordered_json json_number(double v, int decimals);

// Every row so.
nlohmann::ordered_json grid_json(const column_grid& grid);

// The text right-aligned in width.
std::string padded(const std::string& text, int width);
