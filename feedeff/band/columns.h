#pragma once

#include <optional>

#include "cli/columns.h"
#include "dish/band.h"

// One output column of a band: the table, the CSV and the JSON of --band
// all write the columns of band_columns, in its order.
struct band_column {
    const char* key;
    // none: the single-frequency column of that key, of the band row's row
    std::optional<double> (*value)(const band_row&);
};

extern const band_column band_columns[18];

// The column's headings, units and decimals.
const column& band_format(const band_column& c);

std::optional<double> band_value(const band_column& c, const band_row& r);
