/*
 * Writes a band analysis as a table, CSV or JSON, as band_output_text selects. All three take
 * their rows from band_grid and so show the same columns, and each adds the summary in its own
 * form. Lengths come in metres and are turned into millimetres or wavelengths on the way out. The
 * table's heading reads the first and last rows, so it needs at least one row.
 */
#include "feedeff/band/formats.h"

#include <nlohmann/json.hpp>

#include "feedeff/band/columns.h"
#include "cli/columns.h"
#include "feedeff/column_text.h"
#include "feedeff/formats.h"
#include "feedeff/slant_line.h"
#include "model/fixed_text.h"

namespace {

using json = nlohmann::ordered_json;

// The columns of the dish as built that the band's rows hold: the legs'
// and the surface's where asked, and the total.
std::vector<const column*> built_band_columns(const band_analysis& b)
{
    std::vector<const column*> columns;
    // The first row decides for the whole band: a column without a value there is left out even if
    // later rows have one. The empty test has to precede front().
    if (b.rows.empty() || !b.rows.front().row.total)
        return columns;
    for (const column& c : built_columns)
        if (c.value(b.rows.front().row))
            columns.push_back(&c);
    return columns;
}

column_grid band_grid(const band_analysis& b)
{
    column_grid grid;
    const std::vector<const column*> built = built_band_columns(b);
    for (const band_column& c : band_columns)
        grid.columns.push_back(&band_format(c));
    for (const column* c : built)
        grid.columns.push_back(c);
    // Values are pushed in the same order as the headings above, band columns first and then the
    // built ones, because a cell belongs to its column by position alone. A missing value is
    // pushed as an empty optional to hold its place.
    for (const band_row& r : b.rows) {
        std::vector<std::optional<double>> values;
        for (const band_column& c : band_columns)
            values.push_back(band_value(c, r));
        for (const column* c : built)
            values.push_back(c->value(r.row));
        grid.rows.push_back(values);
    }
    return grid;
}

std::string mm_text(double metres) { return fixed_text(metres * 1000, 2) + " mm"; }

std::string heading_line(const band_analysis& b)
{
    // The range is read off the first and last rows, so it holds only while the rows are in order
    // of frequency, and both must have one.
    std::string line = "Band: " + mhz_text(*b.rows.front().row.frequency_mhz) + " to " +
                       mhz_text(*b.rows.back().row.frequency_mhz) + " MHz, " +
                       std::to_string(b.rows.size()) +
                       (b.rows.size() == 1 ? " frequency" : " frequencies") + "; dish " +
                       short_text(b.dish_m) + " m, f/D " + fixed_text(b.f_over_d, 4) +
                       ", focal length " + fixed_text(b.focal_m, 4) + " m";
    if (b.feed_dia_m)
        line += ", feed " + mm_text(*b.feed_dia_m);
    return line + "\n";
}

std::string summary_text(const char* name, const band_summary& s, double scale, const char* unit)
{
    // scale brings the value to its unit: an efficiency of 0.65 with scale 100 prints as 65.00 %,
    // while gain passes with 1.
    return std::string(name) + " min " + fixed_text(s.min * scale, 2) + ", mean " +
           fixed_text(s.mean * scale, 2) + ", max " + fixed_text(s.max * scale, 2) + " " + unit;
}

std::string summary_line(const band_analysis& b)
{
    std::string line = "Feed position " + mm_text(b.position_m) +
                       (b.position_given ? " (--shift)"
                                         : " (where the band's mean aperture efficiency is "
                                           "largest)") +
                       ": " + summary_text("aperture efficiency", b.aperture, 100, "%");
    // Without a gain the table drops this part, whereas the CSV keeps empty cells and the JSON a
    // null.
    if (b.gain_dbi)
        line += "; " + summary_text("gain", *b.gain_dbi, 1, "dBi");
    return line + "\n";
}

json summary_json(const band_summary& s, int decimals)
{
    return {{"min", json_number(s.min, decimals)},
            {"mean", json_number(s.mean, decimals)},
            {"max", json_number(s.max, decimals)}};
}

json band_inputs_json(const feedeff_options& opts, const band_analysis& b)
{
    json in = json::object();
    // A field path wins over a NEC path when both are set.
    if (opts.field_path.empty())
        in["nec2"] = opts.nec_path;
    else
        in["file"] = opts.field_path;
    in["polarization"] = polarisation_key(b.pol, b.linear_deg);
    // lo answers for both ends: hi is dereferenced on its word, so the two must be set together.
    in["band_mhz"] = opts.band.lo ? json::array({*opts.band.lo, *opts.band.hi}) : json(nullptr);
    in["dish_m"] = b.dish_m;
    in["f_over_d"] = json_number(b.f_over_d, 6);
    in["focal_m"] = json_number(b.focal_m, 6);
    in["feed_dia_m"] = b.feed_dia_m ? json(*b.feed_dia_m) : json(nullptr);
    // null here tells that the position was not given; the one used is in the summary.
    in["shift_m"] = b.position_given ? json(b.position_m) : json(nullptr);
    json at = json::array();
    for (const band_row& r : b.rows) {
        // Wavelengths per metre: at a wavelength of 0.1 m this is 10, and a 1.2 m dish is 12
        // wavelengths wide.
        const double per_m = 1 / wavelength_m(*r.row.frequency_mhz);
        at.push_back({{"frequency_mhz", json_number(*r.row.frequency_mhz, 3)},
                      {"dish_wl", json_number(b.dish_m * per_m, 4)},
                      {"focal_wl", json_number(b.focal_m * per_m, 4)}});
    }
    in["frequencies"] = at;
    return in;
}

}  // namespace

std::string band_table_text(const band_analysis& b, bool pol_auto)
{
    return heading_line(b) + slant_line(b.pol, b.linear_deg, pol_auto) + grid_table(band_grid(b)) +
           summary_line(b);
}

// The summary as a CSV block: a line of keys, a line of values.
static std::string summary_csv(const band_analysis& b)
{
    std::string keys = "position_mm,position_from";
    std::string values = fixed_text(b.position_m * 1000, 2) + "," +
                         (b.position_given ? "shift" : "best mean aperture efficiency");
    // The aperture summary, which is always there, is wrapped in an optional so that one loop
    // serves both.
    const std::pair<const char*, std::optional<band_summary>> parts[] = {
        {"aperture", b.aperture}, {"gain_dbi", b.gain_dbi}};
    const char* const ends[3] = {"_min", "_mean", "_max"};
    double band_summary::*const values_of[3] = {&band_summary::min, &band_summary::mean,
                                                &band_summary::max};
    // ends and values_of run in step, so k picks a suffix and its member together. The keys are
    // written even without a gain, whose three values are then empty, which keeps both lines at 8
    // fields.
    for (const auto& [name, summary] : parts)
        for (int k = 0; k < 3; ++k) {
            keys += std::string(",") + name + ends[k];
            // Efficiency is written as a fraction here, not in percent, and so needs more decimals
            // than dBi.
            const int decimals = std::string(name) == "aperture" ? 6 : 2;
            values += "," + (summary ? fixed_text((*summary).*values_of[k], decimals) : "");
        }
    return keys + "\n" + values + "\n";
}

std::string band_csv_text(const band_analysis& b)
{
    // The two blocks have different columns, so a program reading this must take them apart before
    // parsing.
    return grid_csv(band_grid(b)) + "\n" + summary_csv(b);
}

std::string band_json_text(const feedeff_options& opts, const band_analysis& b)
{
    // The ordered json type keeps keys as inserted, so the order of these assignments is the order
    // in the output.
    json doc = json::object();
    doc["schema_version"] = json_schema_version;
    doc["inputs"] = band_inputs_json(opts, b);
    doc["rows"] = grid_json(band_grid(b));
    json summary = json::object();
    summary["position_mm"] = json_number(b.position_m * 1000, 2);
    summary["position_from"] = b.position_given ? "shift" : "best mean aperture efficiency";
    summary["aperture"] = summary_json(b.aperture, 6);
    summary["gain_dbi"] = b.gain_dbi ? summary_json(*b.gain_dbi, 2) : json(nullptr);
    doc["summary"] = summary;
    // Without off-axis entries the key is absent, not null. With them the peak is the largest of
    // the band, while frequencies_mhz lists every entry, not only the peak's own.
    if (!b.off_axis.empty()) {
        json peak = off_axis_json(largest_off_axis(b.off_axis).peak);
        json at = json::array();
        for (const off_axis_at& p : b.off_axis)
            at.push_back(json_number(p.freq_mhz, 3));
        peak["frequencies_mhz"] = at;
        peak["note"] = band_off_axis_note(b.off_axis, b.rows.size());
        doc["off_axis_peak"] = peak;
    }
    // Text such as a path may hold bytes that are not UTF-8; with replace they are substituted,
    // where the default handler would throw.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string band_output_text(const feedeff_options& opts, const band_analysis& b)
{
    switch (opts.format) {
    case output_format::csv: return band_csv_text(b);
    case output_format::json: return band_json_text(opts, b);
    case output_format::table: break;
    }
    // Whether the choice was automatic is taken from the request, as b.pol holds the polarisation
    // but not how it was arrived at.
    return band_table_text(b, opts.request.pol == polarisation::automatic);
}
