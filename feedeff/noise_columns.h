#pragma once

#include "feedeff/noise_analysis.h"

// The output columns of --noise, read by the text table, the CSV and the
// JSON alike: those it adds to each row, and those of the block of the
// noise against elevation.
struct row_noise_column {
    const char* key;      // CSV heading and JSON key
    const char* heading;  // the text table's two heading lines
    const char* unit;
    int decimals;  // in the CSV, the JSON and the table
    int width;     // of the text table's column
    double (*value)(const row_noise&);
};

struct elevation_column {
    const char* key;
    const char* heading;
    const char* unit;
    int decimals;
    int width;
    double (*value)(const elevation_noise&);
};

extern const row_noise_column row_noise_columns[2];
extern const elevation_column elevation_columns[6];
