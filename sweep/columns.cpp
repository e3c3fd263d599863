/*
 * Decides which columns a sweep point is reported under and turns one column of one point into a
 * number, CSV text or table text. metric_columns builds the list from the metric set and the noise
 * and built flags. metric_value then reads a cell, through the column's own function where it has
 * one and otherwise from the point's row; csv_metric and table_metric format its result. A figure
 * the point lacks travels as an empty optional, so such a point still yields a cell.
 */
#include "sweep/columns.h"

#include <iterator>

#include "cli/noise_columns.h"
#include "model/fixed_text.h"

namespace {

std::optional<double> angle_e(const point_result& r) { return r.angle_e_10db; }
std::optional<double> angle_h(const point_result& r) { return r.angle_h_10db; }
// The band, like the noise and G/T row parts below, may be absent from a point; these readers test
// for that before they dereference.
std::optional<double> band_f_over_d(const point_result& r)
{
    return r.band ? std::optional<double>(r.band->f_over_d) : std::nullopt;
}
std::optional<double> band_min(const point_result& r)
{
    return r.band ? std::optional<double>(r.band->aperture_min) : std::nullopt;
}
std::optional<double> band_mean(const point_result& r)
{
    return r.band ? std::optional<double>(r.band->aperture_mean) : std::nullopt;
}
std::optional<double> band_position(const point_result& r)
{
    return r.band ? std::optional<double>(r.band->position_mm) : std::nullopt;
}

std::optional<double> g_over_t_f_over_d(const point_result& r)
{
    return r.g_over_t_row ? std::optional<double>(r.g_over_t_row->f_over_d) : std::nullopt;
}
std::optional<double> t_ant(const point_result& r)
{
    return r.noise ? std::optional<double>(r.noise->t_ant_k) : std::nullopt;
}
std::optional<double> g_over_t(const point_result& r)
{
    return r.noise ? std::optional<double>(r.noise->g_over_t_db) : std::nullopt;
}

// feedeff's columns of the best row when no --fd is given.
const char* const best_row_keys[7] = {"half_angle",   "f_over_d",      "aperture",
                                      "gain_dbi",     "phase_center",  "frequency_mhz",
                                      "phase_center_mm"};

// The formats end in a null reader because the function beside them supplies the value.
const metric_column angle_columns[2] = {
    {{"angle_e_10db", "E -10", "deg", 2, 1, 2, 6, nullptr}, angle_e},
    {{"angle_h_10db", "H -10", "deg", 2, 1, 2, 6, nullptr}, angle_h},
};

// The band's figures under the keys of feedeff's band summary.
const metric_column band_columns[4] = {
    {{"f_over_d", "f/D", "", 4, 1, 4, 6, nullptr}, band_f_over_d},
    {{"band_min", "Ap min", "%", 6, 100, 2, 6, nullptr}, band_min},
    {{"band_mean", "Ap mean", "%", 6, 100, 2, 7, nullptr}, band_mean},
    {{"position_mm", "Feed at", "mm", 2, 1, 2, 8, nullptr}, band_position},
};

// With --noise, after the angles: without --fd the f/D best for G/T
// first, then feedeff's two noise columns there.
const metric_column best_noise_column = {
    {"g_over_t_f_over_d", "G/T f/D", "", 4, 1, 4, 7, nullptr}, g_over_t_f_over_d};

}  // namespace

// The keys must match those of the columns: band_min and band_mean stand in band_columns, aperture
// and gain_dbi in best_row_keys.
const goal_metric goal_metrics[5] = {
    {"aperture", "aperture", "aperture efficiency", "%", ""},
    {"gain", "gain_dbi", "gain", "dBi", "--dish"},
    {"band-min", "band_min", "band's least aperture efficiency", "%", "--band"},
    {"band-mean", "band_mean", "band's mean aperture efficiency", "%", "--band"},
    {"g-over-t", "g_over_t_db", "G/T", "dB/K", "--noise"},
};

static std::vector<metric_column> row_columns(metric_set set, bool noise)
{
    std::vector<metric_column> columns;
    // The band set returns before the angles and the noise columns, so the noise flag has no
    // effect on it.
    if (set == metric_set::band)
        return std::vector<metric_column>(std::begin(band_columns), std::end(band_columns));
    if (set == metric_set::one_f_over_d) {
        for (const column& c : feedeff_columns)
            columns.push_back({c, nullptr});
    } else {
        // The order of best_row_keys becomes the order of the columns.
        for (const char* key : best_row_keys)
            columns.push_back({column_named(key), nullptr});
    }
    for (const metric_column& c : angle_columns)
        columns.push_back(c);
    if (!noise)
        return columns;
    if (set == metric_set::best_f_over_d)
        columns.push_back(best_noise_column);
    // Format and reader are paired by position: entry 0 of noise_columns has to stay the antenna
    // temperature and entry 1 G/T.
    columns.push_back({noise_columns[0].format, t_ant});
    columns.push_back({noise_columns[1].format, g_over_t});
    return columns;
}

std::vector<metric_column> metric_columns(metric_set set, bool noise, bool built)
{
    std::vector<metric_column> columns = row_columns(set, noise);
    if (built && set != metric_set::band)
        for (const column& c : built_columns)
            columns.push_back({c, nullptr});
    return columns;
}

std::optional<double> metric_value(const metric_column& c, const point_result& r)
{
    // This test comes first because the sweep's own columns carry a null format.value, which must
    // not be called.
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
    // Scaling happens here and not in the CSV: a band_min of 0.6543 has scale 100, so the table
    // shows 65.43 and the CSV 0.654300.
    return v ? fixed_text(*v * c.format.table_scale, c.format.table_decimals) : "-";
}
