/*
 * Finds the format and the value of each band column by its key. An entry with a getter reads the
 * band_row itself; one without borrows the single-frequency column of the same key and applies it
 * to the row inside.
 */
#include "feedeff/band/columns.h"

#include <string>

namespace {

std::optional<double> own_center(const band_row& r) { return r.own_center_mm; }
std::optional<double> own_aperture(const band_row& r) { return r.own_aperture; }

// The columns a band has and a single frequency has not.
const column band_only[] = {
    {"own_center_mm", "Own ctr", "mm", 2, 1, 2, 7, nullptr},
    {"own_aperture", "Own ap", "%", 6, 100, 2, 6, nullptr},
};

}  // namespace

// The two band_only columns carry no getter of their own, so their entries here must have one, or
// band_value would call a null pointer.
const band_column band_columns[18] = {
    {"frequency_mhz", nullptr}, {"half_angle", nullptr},     {"f_over_d", nullptr},
    {"edge_e_db", nullptr},     {"edge_h_db", nullptr},      {"spillover", nullptr},
    {"taper", nullptr},         {"polarization", nullptr},   {"phase", nullptr},
    {"blockage", nullptr},      {"aperture", nullptr},       {"gain_dbi", nullptr},
    {"phase_center", nullptr},  {"cross_pol_db", nullptr},   {"bor1", nullptr},
    {"phase_center_mm", nullptr}, {"own_center_mm", own_center}, {"own_aperture", own_aperture},
};

const column& band_format(const band_column& c)
{
    for (const column& b : band_only)
        if (std::string(b.key) == c.key)
            return b;
    return column_named(c.key);
}

std::optional<double> band_value(const band_column& c, const band_row& r)
{
    return c.value ? c.value(r) : band_format(c).value(r.row);
}
