/*
 * Turns a feed analysis into the table, CSV or JSON that the user asked for. Each format picks a
 * list of columns, fills a grid from the rows, appends noise columns and then as-built ones, and
 * leaves the layout to the grid writers. Around the grid come the parts particular to the format:
 * input line, best line, noise tail and beam. The analysis must have at least one row, and its
 * nearest index must point into the rows.
 */
#include "feedeff/formats.h"

#include <nlohmann/json.hpp>

#include "cli/columns.h"
#include "cli/db_sign_option.h"
#include "dish/lengths.h"
#include "feedeff/beam/formats.h"
#include "feedeff/best_text.h"
#include "feedeff/column_text.h"
#include "feedeff/noise/formats.h"
#include "feedeff/slant_line.h"
#include "model/fixed_text.h"

// The BOR1 check is shown in dB with this many decimals.
constexpr int bor1_check_decimals = 2;

namespace {

// The pointers refer to the entries of feedeff_columns themselves, so the lists made here can be
// passed about and copied without copying columns.
std::vector<const column*> all_columns()
{
    std::vector<const column*> columns;
    for (const column& c : feedeff_columns)
        columns.push_back(&c);
    return columns;
}

// Gives one value a column in the columns' order, an empty one where the row has none, so values
// and headings line up by position.
std::vector<std::optional<double>> values_of(const std::vector<const column*>& columns,
                                             const efficiency_row& r)
{
    std::vector<std::optional<double>> values;
    for (const column* c : columns)
        values.push_back(c->value(r));
    return values;
}

column_grid grid_of(const std::vector<const column*>& columns,
                    const std::vector<efficiency_row>& rows)
{
    column_grid grid{columns, {}};
    for (const efficiency_row& r : rows)
        grid.rows.push_back(values_of(columns, r));
    return grid;
}

// The table leaves out the frequency, which its heading gives, the
// centre in millimetres where there is no frequency, and the columns of
// the CSV and the JSON only.
std::vector<const column*> table_columns(const feed_analysis& a)
{
    std::vector<const column*> columns;
    for (const column* c : all_columns()) {
        std::string key = c->key;
        // The millimetre centre needs a wavelength to be worked out, so without a frequency its
        // column would be blank in the table. CSV and JSON keep it, so that their columns stay the
        // same.
        if (!c->in_table || key == "frequency_mhz" || (key == "phase_center_mm" && !a.freq_mhz))
            continue;
        columns.push_back(c);
    }
    return columns;
}

// The columns of the dish as built, where it is asked: in the table those
// asked and the total, in the CSV and the JSON all six.
std::vector<const column*> built_of(const feed_analysis& a, bool table)
{
    std::vector<const column*> columns;
    // With nothing of the dish as built asked for, no format gets these columns, CSV and JSON
    // included.
    if (!as_built(a.dish))
        return columns;
    for (const column& c : built_columns) {
        const std::string key = c.key;
        // A key other than struts, surface and total counts as belonging to the match. With only a
        // surface error given, the table adds surface and total, while CSV and JSON add the whole
        // set.
        const bool asked = key == "struts"    ? a.dish.struts.has_value()
                           : key == "surface" ? a.dish.surface_rms.has_value()
                           : key == "total"   ? true
                                              : a.dish.match.has_value();
        if (!table || asked)
            columns.push_back(&c);
    }
    return columns;
}

// Appends headings and values to a filled grid. rows must be in the order the grid was filled
// from, since they are matched by index; the loop stops at the shorter of the two.
void add_columns(column_grid& grid, const std::vector<const column*>& columns,
                 const std::vector<efficiency_row>& rows)
{
    for (const column* c : columns)
        grid.columns.push_back(c);
    for (std::size_t i = 0; i < rows.size() && i < grid.rows.size(); ++i)
        for (const column* c : columns)
            grid.rows[i].push_back(c->value(rows[i]));
}

std::string frequency_line(const std::optional<double>& mhz)
{
    if (!mhz)
        return "Frequency: not known (--freq MHZ gives it)\n";
    return "Frequency: " + mhz_text(*mhz) + " MHz\n";
}

std::string best_line(const feed_analysis& a)
{
    // The best point is a separate row with its own f/D, not one of the table's; nearest tells the
    // reader which printed row lies closest to it.
    const efficiency_row& r = a.best;
    const efficiency_row& nearest = a.rows[a.nearest];
    std::string line = "Best: f/D " + table_value(column_named("f_over_d"), r) + " (half-angle " +
                       table_value(column_named("half_angle"), r) +
                       " deg): aperture efficiency " + table_value(column_named("aperture"), r) +
                       " %";
    // Total efficiency and gain are optional and appear only when the analysis has them.
    if (r.total)
        line += ", total efficiency " + table_value(column_named("total"), r) + " %";
    if (r.gain_dbi)
        line += ", gain " + table_value(column_named("gain_dbi"), r) + " dBi";
    line += ", " + best_position_text(a);
    return line + "; nearest row f/D " + table_value(column_named("f_over_d"), nearest) + "\n";
}

nlohmann::ordered_json optional_json(const std::optional<double>& v)
{
    // The number goes out unrounded, unlike those made by json_number.
    return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
}

const char* db_sign_name(db_sign sign)
{
    switch (sign) {
    case db_sign::positive: return "positive";
    case db_sign::negative: return "negative";
    // Automatic leaves the switch and shares the final return, which also covers a value outside
    // the enumeration.
    case db_sign::automatic: break;
    }
    return "auto";
}

}  // namespace

// Describes the input as the options state it. json_inputs starts from this and overwrites some
// entries with what the analysis found.
nlohmann::ordered_json json_sources(const feedeff_options& opts)
{
    nlohmann::ordered_json in = nlohmann::ordered_json::object();
    if (opts.nec_path.empty() && opts.field_path.empty()) {
        in["e_file"] = opts.e_path;
        in["h_file"] = opts.h_path;
        in["nec2_phase"] = opts.nec2_phase;
        in["db_sign"] = db_sign_name(opts.db);
    } else {
        if (opts.field_path.empty())
            in["nec2"] = opts.nec_path;
        else
            in["file"] = opts.field_path;
        in["polarization"] = polarisation_name(opts.request.pol);
    }
    return in;
}

namespace {

nlohmann::ordered_json json_inputs(const feedeff_options& opts, const feed_analysis& a)
{
    nlohmann::ordered_json in = json_sources(opts);
    // The key exists only for pattern files. Without the test the assignment would add it to the
    // other inputs.
    if (in.contains("nec2_phase"))
        in["nec2_phase"] = a.nec2_phase;
    // The dB flags are left out for a NEC-2 path, and written for pattern files and field files.
    if (opts.nec_path.empty()) {
        in["e_db_negative"] = a.e_db_negative;
        in["h_db_negative"] = a.h_db_negative;
    }
    in["frequency_mhz"] = optional_json(a.freq_mhz);
    const std::pair<const char*, std::optional<double>> lengths[] = {
        {"dish", a.dish.dish}, {"feed_dia", a.dish.feed_dia}, {"shift", a.dish.shift}};
    // Lengths are kept in wavelengths; metres need a frequency and are null without one. A dish of
    // 10 wavelengths at a wavelength of 0.03 m is written as 10 and 0.3.
    for (const auto& [name, wl] : lengths) {
        in[std::string(name) + "_wl"] = wl ? json_number(*wl, 4) : nullptr;
        in[std::string(name) + "_m"] =
            wl && a.freq_mhz ? json_number(*wl * wavelength_m(*a.freq_mhz), 6) : nullptr;
    }
    // Null means that no f/D was asked for; a list is given as asked.
    in["fd"] = opts.f_over_d.empty() ? nlohmann::ordered_json(nullptr)
                                     : nlohmann::ordered_json(opts.f_over_d);
    // With a focal length given, the f/D follows from the lengths, so the first row's value
    // replaces the entry just written.
    if (opts.lengths.focal)
        in["fd"] = nlohmann::ordered_json::array({a.rows.front().f_over_d});
    if (a.pol) {
        // Replaces the requested polarisation from json_sources by the one used. The key keeps its
        // earlier place in the object, because ordered_json assigns to an existing key.
        in["polarization"] = polarisation_key(*a.pol, a.linear_deg);
        in["input"] = field_kind_text(a.kind);
        in["full_grid"] = a.full_grid;
        in["polarization_auto"] = a.pol_auto;
        in["bor1"] = a.best.bor1 ? json_number(*a.best.bor1, column_named("bor1").decimals)
                                 : nlohmann::ordered_json(nullptr);
        if (a.bor1_law) {
            in["bor1_check_db"] = json_number(a.bor1_law->db, bor1_check_decimals);
            in["bor1_check_phi"] = a.bor1_law->phi;
        }
    }
    return in;
}

}  // namespace

const char* field_kind_text(field_kind kind)
{
    switch (kind) {
    case field_kind::nec2: return "NEC-2 output";
    case field_kind::openems: return "openEMS nf2ff file";
    case field_kind::grasp: return "GRASP cut file";
    case field_kind::grasp_grid: return "GRASP grid file";
    case field_kind::grid: return "plain grid";
    case field_kind::cst: return "CST far-field export";
    case field_kind::feko: return "FEKO far-field file";
    case field_kind::hfss: return "HFSS far-field file";
    // Cuts fall to the final return, as does a value outside the enumeration, so the result is
    // never null.
    case field_kind::cuts: break;
    }
    return "pattern files";
}

std::string input_summary(const feed_analysis& a)
{
    // Without a polarisation there is nothing to tell, and table_text takes the empty string as a
    // sign to leave out the whole line.
    if (!a.pol)
        return "";
    std::string text = std::string(field_kind_text(a.kind)) +
                       (a.detail.empty() ? "" : " (" + a.detail + ")") +
                       (a.full_grid ? ", full grid" : ", two cuts") + ", polarisation " +
                       polarisation_words(*a.pol, a.linear_deg);
    if (a.pol_auto)
        text += pol_auto_reason;
    if (a.best.bor1)
        text += ", BOR1 content " + table_value(column_named("bor1"), a.best) + " %";
    if (a.bor1_law)
        text += ", BOR1 check " + fixed_text(a.bor1_law->db, bor1_check_decimals) +
                " dB (the largest departure of another cut from the law of phi = 0 and 90, at phi " +
                short_text(a.bor1_law->phi) + ")";
    return text;
}

std::string table_text(const feed_analysis& a, const noise_report* noise)
{
    column_grid grid = grid_of(table_columns(a), a.rows);
    // Noise columns go in before the as-built ones, as in the CSV and JSON, so the three formats
    // have the same order.
    if (noise)
        add_noise_columns(grid, *noise);
    add_columns(grid, built_of(a, true), a.rows);
    const std::string input = input_summary(a);
    return (input.empty() ? "" : input + "\n") + frequency_line(a.freq_mhz) + grid_table(grid) +
           best_line(a);
}

std::string csv_text(const feed_analysis& a, const noise_report* noise, const dish_beam* beam)
{
    column_grid grid = grid_of(all_columns(), a.rows);
    if (noise)
        add_noise_columns(grid, *noise);
    add_columns(grid, built_of(a, false), a.rows);
    // The newline before the beam's block sets it apart from the rows above. That block carries
    // the f/D of the best point, which is the dish the beam belongs to.
    return grid_csv(grid) + (noise ? noise_csv_tail(*noise) : "") +
           (beam ? "\n" + beam_summary_csv(*beam, a.best.f_over_d) : "");
}

std::string json_text(const feedeff_options& opts, const feed_analysis& a, const dish_beam* beam,
                      const noise_report* noise)
{
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    // The order of these assignments is the order of the output, since ordered_json keeps keys as
    // they were inserted.
    doc["schema_version"] = json_schema_version;
    doc["inputs"] = json_inputs(opts, a);
    column_grid grid = grid_of(all_columns(), a.rows);
    if (noise)
        add_noise_columns(grid, *noise);
    add_columns(grid, built_of(a, false), a.rows);
    doc["rows"] = grid_json(grid);
    // The best point gets the columns of the rows except those for noise, which add_noise_json
    // handles. Its values come from a.best by the same column functions.
    std::vector<const column*> best = all_columns();
    for (const column* c : built_of(a, false))
        best.push_back(c);
    doc["best"] = grid_json_row(best, values_of(best, a.best));
    // A zero-based index into the rows array of this document: 0 is the first row.
    doc["best"]["nearest_row"] = a.nearest;
    if (noise)
        add_noise_json(doc, opts.noise, *noise);
    // Rounded like the phase_center column, so the two show the same number of decimals.
    doc["best_phase_center"] = json_number(a.best_centre, column_named("phase_center").decimals);
    if (beam)
        doc["beam"] = beam_json(*beam, a.best.f_over_d);
    if (a.off_axis)
        doc["off_axis_peak"] = off_axis_json(*a.off_axis);
    // The replace handler swaps bytes that are not valid UTF-8, such as may occur in a file name,
    // for the replacement character; by default dump would throw and no JSON would come out.
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

nlohmann::ordered_json off_axis_json(const off_axis_peak& p)
{
    nlohmann::ordered_json peak = nlohmann::ordered_json::object();
    peak["theta_deg"] = json_number(p.theta_deg, 1);
    peak["plane"] = p.plane;
    // With a null on the axis there is no finite level to compare with, so the entry is null and
    // axis_null is what decides, not above_db.
    peak["above_axis_db"] = p.axis_null ? nlohmann::ordered_json() : json_number(p.above_db, 1);
    peak["note"] = off_axis_note(p);
    return peak;
}

std::string output_text(const feedeff_options& opts, const feed_analysis& a,
                        const dish_beam* beam, const noise_report* noise)
{
    // CSV and JSON return at once, so the dB sign note and the noise tail below belong to the
    // table alone.
    switch (opts.format) {
    case output_format::csv: return csv_text(a, noise, beam);
    case output_format::json: return json_text(opts, a, beam, noise);
    case output_format::table: break;
    }
    // The sign note goes in front of the table, ahead of the input and frequency lines.
    std::string text = db_sign_note(opts.e_path, a.e_db_negative, opts.h_path, a.h_db_negative,
                                    opts.db) +
                       table_text(a, noise);
    if (noise)
        text += noise_table_tail(opts.noise, *noise);
    // The beam's block comes last, after the noise tail, with a newline to set it apart.
    return beam ? text + "\n" + beam_block_text(*beam) : text;
}
