/*
 * Describes each output column as one array entry holding its key, headings, number format and a
 * function that takes the value out of an efficiency_row. csv_value and table_value call that
 * function and hand the optional result to csv_cell or table_cell, which turn it into text, so
 * both outputs work from one definition. column_named finds an entry by its key in either array.
 */
#include "cli/columns.h"

#include "dish/analysis.h"
#include "model/fixed_text.h"

namespace {

using row = efficiency_row;

// A column stores a plain function pointer, so each value gets a small function of the same
// signature; the optional lets a row answer that it has no value.
std::optional<double> half_angle(const row& r) { return r.half_angle; }
std::optional<double> f_over_d(const row& r) { return r.f_over_d; }
std::optional<double> edge_e(const row& r) { return r.edge_e_db; }
std::optional<double> edge_h(const row& r) { return r.edge_h_db; }
std::optional<double> spillover(const row& r) { return r.spillover; }
std::optional<double> taper(const row& r) { return r.taper; }
std::optional<double> polarization(const row& r) { return r.polarization; }
std::optional<double> phase(const row& r) { return r.phase; }
std::optional<double> blockage(const row& r) { return r.blockage; }
std::optional<double> aperture(const row& r) { return r.aperture; }
std::optional<double> gain(const row& r) { return r.gain_dbi; }
std::optional<double> phase_center(const row& r) { return r.phase_center; }
std::optional<double> cross_pol(const row& r) { return r.cross_pol_db; }
std::optional<double> bor1(const row& r) { return r.bor1; }
std::optional<double> frequency(const row& r) { return r.frequency_mhz; }
// Worked out by centre_mm from the row, where the other functions return a field.
std::optional<double> phase_center_mm(const row& r) { return centre_mm(r); }
std::optional<double> struts(const row& r) { return r.struts; }
std::optional<double> surface(const row& r) { return r.surface; }
std::optional<double> vswr(const row& r) { return r.vswr; }
std::optional<double> match(const row& r) { return r.match; }
std::optional<double> ohmic(const row& r) { return r.ohmic; }
std::optional<double> total(const row& r) { return r.total; }

}  // namespace

// The initialisers follow the member order of column, so a new member belongs at its end or every
// entry shifts. The trailing false of bor1 clears in_table; the other entries keep its default of
// true.
const column feedeff_columns[16] = {
    {"half_angle", "Half", "deg", 4, 1, 2, 6, half_angle},
    {"f_over_d", "f/D", "", 4, 1, 4, 6, f_over_d},
    {"edge_e_db", "Edge E", "dB", 2, 1, 2, 7, edge_e},
    {"edge_h_db", "Edge H", "dB", 2, 1, 2, 7, edge_h},
    {"spillover", "Spill", "%", 6, 100, 2, 6, spillover},
    {"taper", "Taper", "%", 6, 100, 2, 6, taper},
    {"polarization", "Pol", "%", 6, 100, 2, 6, polarization},
    {"phase", "Phase", "%", 6, 100, 2, 6, phase},
    {"blockage", "Block", "%", 6, 100, 2, 6, blockage},
    {"aperture", "Apert", "%", 6, 100, 2, 6, aperture},
    {"gain_dbi", "Gain", "dBi", 2, 1, 2, 6, gain},
    {"phase_center", "Centre", "wl", 4, 1, 3, 7, phase_center},
    {"cross_pol_db", "XP", "dB", 2, 1, 2, 7, cross_pol},
    {"bor1", "BOR1", "%", 6, 100, 2, 6, bor1, false},
    {"frequency_mhz", "Freq", "MHz", 3, 1, 2, 8, frequency},
    {"phase_center_mm", "Centre", "mm", 2, 1, 2, 7, phase_center_mm},
};

const column built_columns[6] = {
    {"struts", "Struts", "%", 6, 100, 2, 7, struts},
    {"surface", "Surface", "%", 6, 100, 2, 8, surface},
    {"vswr", "VSWR", "", 4, 1, 2, 6, vswr},
    {"match", "Match", "%", 6, 100, 2, 6, match},
    {"ohmic", "Ohmic", "%", 6, 100, 2, 6, ohmic},
    {"total", "Total", "%", 6, 100, 2, 6, total},
};

const column& column_named(const char* key)
{
    for (const column& c : feedeff_columns)
        if (std::string(c.key) == key)
            return c;
    for (const column& c : built_columns)
        if (std::string(c.key) == key)
            return c;
    // The fallback keeps the returned reference valid, so a mistyped key gives the half_angle
    // column instead of an error.
    return feedeff_columns[0];
}

std::string csv_value(const column& c, const efficiency_row& r) { return csv_cell(c, c.value(r)); }

std::string table_value(const column& c, const efficiency_row& r)
{
    return table_cell(c, c.value(r));
}

std::string csv_cell(const column& c, std::optional<double> v)
{
    return v ? fixed_text(*v, c.decimals) : "";
}

std::string table_cell(const column& c, std::optional<double> v)
{
    if (!v)
        return "-";
    // The scale applies to the table only: a taper of 0.7512 is passed on as 75.12 with 2
    // decimals, while csv_cell passes the fraction itself with 6.
    return fixed_text(*v * c.table_scale, c.table_decimals);
}
