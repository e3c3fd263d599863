#pragma once

#include <optional>
#include <string>

#include "dish/offset_analysis.h"

// One column of the offset row: the table, the CSV and the JSON write the
// columns of offset_columns, in its order.
struct offset_column {
    const char* key;      // CSV heading and JSON key
    const char* heading;  // the text table's heading
    const char* unit;
    int decimals;        // in the CSV and the JSON
    double table_scale;  // 100: a fraction the table shows in percent
    int table_decimals;
    int width;
    std::optional<double> (*value)(const offset_analysis&);
};

extern const offset_column offset_columns[16];

// One line of the geometry block: the table, the JSON and the plot's
// heading.
struct geometry_line {
    const char* key;
    const char* label;
    const char* unit;
    int decimals;
    double (*value)(const offset_analysis&);
};

extern const geometry_line geometry_lines[15];
