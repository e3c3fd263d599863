/*
 * Turns an offset_analysis into the output text in the format asked for. offset_output_text joins
 * the pieces: the geometry block and the row come from the tables of columns, the columns of the
 * dish as built are appended through built_of, and the noise and beam blocks come from their own
 * formatters. Headings and cells are made in separate loops over the same lists, so they stay
 * aligned only while both use the same list in the same order.
 */
#include "feedeff/offset/formats.h"

#include <charconv>

#include "cli/columns.h"
#include "dish/lengths.h"
#include "feedeff/beam/formats.h"
#include "feedeff/block_lines.h"
#include "feedeff/formats.h"
#include "feedeff/noise/formats.h"
#include "cli/columns.h"
#include "feedeff/offset/columns.h"
#include "feedeff/slant_line.h"
#include "model/fixed_text.h"

namespace {

using json = nlohmann::ordered_json;

std::string csv_value(const offset_column& c, const offset_analysis& a)
{
    std::optional<double> v = c.value(a);
    // An absent value leaves an empty cell, so that later values stay under their headings.
    return v ? fixed_text(*v, c.decimals) : "";
}

std::string table_value(const offset_column& c, const offset_analysis& a)
{
    std::optional<double> v = c.value(a);
    // The scale turns fractions into percent, 0.5 into 50.00; an absent value shows as a dash.
    return v ? fixed_text(*v * c.table_scale, c.table_decimals) : "-";
}

// The columns of the dish as built, where asked: in the table those the
// row holds and the total, in the CSV and the JSON all six.
std::vector<const column*> built_of(const offset_analysis& a, bool table)
{
    std::vector<const column*> columns;
    // An empty list here is what lets the callers dereference a.built in their loops: without a
    // built dish those loops never run.
    if (!a.built)
        return columns;
    for (const column& c : built_columns)
        if (!table || c.value(*a.built))
            columns.push_back(&c);
    return columns;
}

std::string row_table(const offset_analysis& a)
{
    std::string heading, units, line;
    for (const offset_column& c : offset_columns) {
        heading += "  " + padded(c.heading, c.width);
        units += "  " + padded(c.unit, c.width);
        line += "  " + padded(table_value(c, a), c.width);
    }
    for (const column* c : built_of(a, true)) {
        heading += "  " + padded(c->heading, c->width);
        units += "  " + padded(c->unit, c->width);
        line += "  " + padded(table_cell(*c, c->value(*a.built)), c->width);
    }
    // Drops the two spaces that lead the first cell of each line.
    return heading.substr(2) + "\n" + units.substr(2) + "\n" + line.substr(2) + "\n";
}

std::string csv_row(const offset_analysis& a)
{
    std::string line;
    for (const offset_column& c : offset_columns)
        line += (&c == offset_columns ? "" : ",") + csv_value(c, a);
    for (const column* c : built_of(a, false))
        line += "," + csv_cell(*c, c->value(*a.built));
    return line + "\n";
}

json offset_inputs(const feedeff_options& opts, const offset_analysis& a)
{
    json in = json_sources(opts);
    const offset_request& r = opts.offset;
    json o = json::object();
    // A measured rim is recorded by its three measurements. Otherwise the dish, focal length and
    // clearance are dereferenced unchecked, so they must all be set by now.
    if (r.measured) {
        o["measured"] = {r.width.text, r.length.text, r.depth.text};
    } else {
        o["dish"] = opts.lengths.dish->text;
        o["focal"] = opts.lengths.focal->text;
        o["clearance"] = r.clearance->text;
    }
    // Null records that no tilt was asked for; the tilt in use is among the geometry lines.
    o["feed_tilt"] = r.tilt ? json(*r.tilt) : json(nullptr);
    // Indexed by the numeric value of a.sense, so the order of these names must follow that enum.
    // A linear angle, where held, takes precedence.
    const char* senses[] = {"x", "y", "rhcp", "lhcp"};
    o["polarization"] = a.linear_deg ? polarisation_key(polarisation::linear, *a.linear_deg)
                                     : senses[static_cast<int>(a.sense)];
    in["offset"] = o;
    return in;
}

}  // namespace

std::string geometry_block_text(const offset_analysis& a)
{
    std::string text =
        "Offset dish (angles from the focus, off the parent axis toward the vertex):\n";
    for (const geometry_line& g : geometry_lines) {
        std::string line = block_line(g.label, fixed_text(g.value(a), g.decimals), g.unit);
        // Lengths are held in wavelengths, so millimetres need the frequency: at 1000 MHz a
        // wavelength is 0.29979 m, and 10 wl gains (2997.9 mm). The insertion goes before the
        // line's last character, its newline.
        if (a.frequency_mhz && std::string(g.unit) == "wl")
            line.insert(line.size() - 1,
                        "  (" + fixed_text(g.value(a) * wavelength_m(*a.frequency_mhz) * 1000, 1) +
                            " mm)");
        text += line;
    }
    return text;
}

// The order here, offset columns and then built ones, must match csv_row.
std::string offset_csv_heading(const offset_analysis& a)
{
    std::string text;
    for (const offset_column& c : offset_columns)
        text += std::string(text.empty() ? "" : ",") + c.key;
    for (const column* c : built_of(a, false))
        text += std::string(",") + c->key;
    return text + "\n";
}

std::string offset_output_text(const feedeff_options& opts, const offset_analysis& a,
                               const std::vector<elevation_noise>* noise)
{
    // The CSV and JSON cases return from within the switch; the table breaks out to the code below
    // it. A null noise pointer leaves the noise out of every format.
    switch (opts.format) {
    case output_format::csv:
        // The row ends in a newline already, so the one put before each block makes a blank line.
        return offset_csv_heading(a) + csv_row(a) + (noise ? "\n" + noise_block_csv(*noise) : "") +
               (opts.beam.on ? "\n" + beam_summary_csv(a.beam, a.geometry.equivalent_f_over_d)
                             : "");
    case output_format::json: {
        json doc = json::object();
        doc["schema_version"] = json_schema_version;
        doc["inputs"] = offset_inputs(opts, a);
        json g = json::object();
        // Lengths get their unit in the key, focal_length becoming focal_length_wl, and values
        // carry two decimals more than in the table.
        for (const geometry_line& l : geometry_lines)
            g[std::string(l.key) + (std::string(l.unit) == "wl" ? "_wl" : "")] =
                number_json(l.value(a), l.decimals + 2);
        doc["geometry"] = g;
        json row = json::object();
        for (const offset_column& c : offset_columns)
            row[c.key] = optional_number(c.value(a), c.decimals);
        for (const column* c : built_of(a, false))
            row[c->key] = optional_number(c->value(*a.built), c->decimals);
        // The single row is still wrapped in an array, so rows is a list.
        doc["rows"] = json::array({row});
        if (opts.beam.on)
            doc["beam"] = beam_json(a.beam, a.geometry.equivalent_f_over_d);
        if (noise)
            doc["noise"] = noise_block_json(opts.noise, *noise);
        if (a.off_axis)
            doc["off_axis_peak"] = off_axis_json(*a.off_axis);
        // Paths and other text from the options may hold bytes that are not valid UTF-8; replace
        // writes a substitute character where the default handler would throw.
        return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    }
    case output_format::table: break;
    }
    // The line about the slant appears only where the analysis holds a linear angle.
    std::string text =
        (a.linear_deg ? slant_line(polarisation::linear, *a.linear_deg, a.pol_auto,
                                   ", the feed turned about its axis into the plane of symmetry")
                      : "") +
        geometry_block_text(a) + "\n" + row_table(a);
    if (noise)
        text += "\n" + noise_block_table(opts.noise, *noise, "of the offset dish");
    if (opts.beam.on)
        text += "\n" + beam_block_text(a.beam);
    return text;
}

std::string two_cut_offset_note(const std::string& source)
{
    // The sentence ends without a newline, which is left to the caller.
    return source + " holds the two cuts phi = 0 and 90, taken as a BOR1 feed (each component "
                    "E(0) cos phi + E(90) sin phi): the power and cross-polar field of its "
                    "other azimuthal modes are left out; a grid over phi (NEC-2: RP 0 181 72 "
                    "1000 0 0 1 5) gives the whole sphere";
}
