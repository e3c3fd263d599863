#pragma once

#include <optional>

#include "reflector/beam.h"

// One line of the secondary pattern's summary: the table, the JSON and
// the plot write beam_lines, in its order.
struct beam_line {
    const char* key;
    const char* label;
    const char* unit;
    int decimals;
    double table_scale;  // 100: a fraction the table shows in percent
    std::optional<double> (*value)(const dish_beam&);
};

extern const beam_line beam_lines[13];

// One column of the cut file: the angle, then co and cross of each plane.
struct cut_column {
    const char* key;
    int plane;   // -1: the angle
    bool cross;
};

extern const cut_column cut_columns[1 + 2 * beam_planes];
