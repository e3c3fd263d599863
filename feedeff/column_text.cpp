/*
 * Renders one grid of optional values as an aligned table, as CSV or as JSON, leaving the form of
 * a single number to the column it stands under. The table and CSV go through the column's cell
 * functions, and the JSON rounds with the same decimals as the CSV. Each row needs a value,
 * present or not, for every column, since rows are indexed by column number unchecked.
 */
#include "feedeff/column_text.h"

#include <charconv>

#include "model/fixed_text.h"

// Longer text is returned whole, so it shifts its line rather than losing digits. The size test
// must come first: the subtraction is unsigned and would wrap.
std::string padded(const std::string& text, int width)
{
    return text.size() < static_cast<std::size_t>(width)
               ? std::string(width - text.size(), ' ') + text
               : text;
}

std::string grid_table(const column_grid& grid)
{
    std::string heading, units;
    for (const column* c : grid.columns) {
        heading += "  " + padded(c->heading, c->width);
        units += "  " + padded(c->unit, c->width);
    }
    // Every cell starts with two blanks, and substr(2) drops the first pair. It throws on an empty
    // string, so the grid needs at least one column.
    std::string text = heading.substr(2) + "\n" + units.substr(2) + "\n";
    for (const std::vector<std::optional<double>>& row : grid.rows) {
        std::string line;
        for (std::size_t k = 0; k < grid.columns.size(); ++k)
            line += "  " + padded(table_cell(*grid.columns[k], row[k]), grid.columns[k]->width);
        text += line.substr(2) + "\n";
    }
    return text;
}

std::string grid_csv(const column_grid& grid)
{
    std::string text;
    for (const column* c : grid.columns)
        text += std::string(text.empty() ? "" : ",") + c->key;
    text += "\n";
    for (const std::vector<std::optional<double>>& row : grid.rows) {
        std::string line;
        for (std::size_t k = 0; k < grid.columns.size(); ++k)
            line += (k ? "," : "") + csv_cell(*grid.columns[k], row[k]);
        text += line + "\n";
    }
    return text;
}

// Rounds by way of the text: 12.3456 with 2 decimals becomes "12.35" and is read back as 12.35.
// from_chars ignores the locale, so the point is always the decimal sign.
nlohmann::ordered_json json_number(double v, int decimals)
{
    std::string text = fixed_text(v, decimals);
    double read = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), read);
    return read;
}

nlohmann::ordered_json grid_json_row(const std::vector<const column*>& columns,
                                     const std::vector<std::optional<double>>& values)
{
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // A missing value keeps its key with null, so all rows of a grid have the same keys in
        // column order.
        row[columns[k]->key] = values[k] ? json_number(*values[k], columns[k]->decimals)
                                         : nlohmann::ordered_json(nullptr);
    }
    return row;
}

nlohmann::ordered_json grid_json(const column_grid& grid)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const std::vector<std::optional<double>>& row : grid.rows)
        rows.push_back(grid_json_row(grid.columns, row));
    return rows;
}
