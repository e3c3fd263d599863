/*
 * Chooses the metrics a sweep reports and turns each point's result into text cells.
 * metric_columns builds the list; csv_metric and table_metric then both fetch through
 * metric_value, so they differ only in scale, decimals and the mark for a missing value. A column
 * reads the efficiency row through its format or, when own is set, the point result itself.
 */
#include "feedsweep/sweep_columns.h"

#include "model/fixed_text.h"

namespace {

std::optional<double> angle_e(const point_result& r) { return r.angle_e_10db; }
std::optional<double> angle_h(const point_result& r) { return r.angle_h_10db; }

// feedeff's columns of the best row when no --fd is given.
const char* const best_row_keys[5] = {"half_angle", "f_over_d", "aperture", "gain_dbi",
                                      "phase_center"};

const metric_column angle_columns[2] = {
    {{"angle_e_10db", "E -10", "deg", 2, 1, 2, 6, nullptr}, angle_e},
    {{"angle_h_10db", "H -10", "deg", 2, 1, 2, 6, nullptr}, angle_h},
};

}  // namespace

const goal_metric goal_metrics[5] = {
    {"aperture", "aperture", "aperture efficiency", "%", ""},
    {"gain", "gain_dbi", "gain", "dBi", "--dish"},
    {"band-min", "band_min", "band's least aperture efficiency", "%", "--band"},
    {"band-mean", "band_mean", "band's mean aperture efficiency", "%", "--band"},
    {"g-over-t", "g_over_t", "G/T", "dB/K", "--noise"},
};

std::vector<metric_column> metric_columns(bool fd_given)
{
    std::vector<metric_column> columns;
    if (fd_given) {
        for (const column& c : feedeff_columns)
            columns.push_back({c, nullptr});
    } else {
        for (const char* key : best_row_keys)
            columns.push_back({column_named(key), nullptr});
    }
    for (const metric_column& c : angle_columns)
        columns.push_back(c);
    return columns;
}

std::optional<double> metric_value(const metric_column& c, const point_result& r)
{
    // This test must come first: the angles are stored outside the row, and their format has no
    // value function to call.
    if (c.own)
        return c.own(r);
    if (!r.row)
        return std::nullopt;
    return c.format.value(*r.row);
}

std::string csv_metric(const metric_column& c, const point_result& r)
{
    std::optional<double> v = metric_value(c, r);
    return v ? fixed_text(*v, c.format.decimals) : "";
}

std::string table_metric(const metric_column& c, const point_result& r)
{
    std::optional<double> v = metric_value(c, r);
    // Scaling happens here only, so the CSV keeps the plain value: with a table_scale of 100,
    // 0.655 would read 65.5 at one decimal.
    return v ? fixed_text(*v * c.format.table_scale, c.format.table_decimals) : "-";
}
