#pragma once

#include "cli/columns.h"
#include "dish/noise_analysis.h"

// The output columns of --noise, read by the text table, the CSV and the
// JSON alike: the two it adds to each row, and those of the block of the
// noise against elevation.
struct noise_column {
    column format;  // its value not used
    double (*value)(const row_noise&);
};

struct elevation_column {
    column format;  // its value not used
    double (*value)(const elevation_noise&);
};

extern const noise_column noise_columns[2];
extern const elevation_column elevation_columns[6];
