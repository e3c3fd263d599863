#pragma once

#include <optional>
#include <string>

#include "reflector/efficiency.h"

// The version of the JSON vocabulary, the first key of every JSON output.
// The keys: a column's key in every command and mode, "polarization" for
// the polarisation, lengths as NAME_m (metres) and NAME_wl (wavelengths),
// "rows" always a list; docs/*.schema.json hold them.
constexpr int json_schema_version = 2;

// One output column of feedeff: the table, the CSV and the JSON all
// write the columns of feedeff_columns, in its order.
struct column {
    const char* key;      // CSV heading and JSON key
    const char* heading;  // the text table's two heading lines
    const char* unit;
    int decimals;        // in the CSV and the JSON
    double table_scale;  // 100: a fraction the table shows in percent
    int table_decimals;
    int width;  // of the text table's column
    std::optional<double> (*value)(const efficiency_row&);
    bool in_table = true;  // false: the CSV's and the JSON's only
};

extern const column feedeff_columns[16];

// The columns of the dish as built: struts, surface, vswr, match, ohmic and
// total, in that order; outputs hold them only where one of them is asked.
extern const column built_columns[6];

// The column of that key; the first when there is none.
const column& column_named(const char* key);

// The column's value of the row as the CSV writes it; "" when it has none.
std::string csv_value(const column& c, const efficiency_row& row);

// The same as the text table writes it; "-" when it has none.
std::string table_value(const column& c, const efficiency_row& row);

// A value in the column's CSV and text-table forms.
std::string csv_cell(const column& c, std::optional<double> v);
std::string table_cell(const column& c, std::optional<double> v);
