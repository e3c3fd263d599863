#include "feedeff/formats.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "feedeff/best_text.h"
#include "feedeff/columns.h"
#include "feedeff/db_sign_option.h"

namespace {

std::string padded(const std::string& text, int width)
{
    return text.size() < static_cast<std::size_t>(width)
               ? std::string(width - text.size(), ' ') + text
               : text;
}

std::string best_line(const feed_analysis& a)
{
    const efficiency_row& r = a.rows[a.best];
    std::string line = "Best: f/D " + table_value(column_named("f_over_d"), r) + " (half-angle " +
                       table_value(column_named("half_angle"), r) +
                       " deg): aperture efficiency " + table_value(column_named("aperture"), r) +
                       " %";
    if (r.gain_dbi)
        line += ", gain " + table_value(column_named("gain_dbi"), r) + " dBi";
    return line + ", " + best_position_text(a) + "\n";
}

// The number the CSV shows, for JSON: the same digits.
nlohmann::ordered_json json_value(const column& c, const efficiency_row& r)
{
    std::string text = csv_value(c, r);
    if (text.empty())
        return nullptr;
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

nlohmann::ordered_json json_row(const efficiency_row& r)
{
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    for (const column& c : feedeff_columns)
        row[c.key] = json_value(c, r);
    return row;
}

nlohmann::ordered_json optional_json(const std::optional<double>& v)
{
    return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
}

const char* db_sign_name(db_sign sign)
{
    switch (sign) {
    case db_sign::positive: return "positive";
    case db_sign::negative: return "negative";
    case db_sign::automatic: break;
    }
    return "auto";
}

nlohmann::ordered_json json_inputs(const feedeff_options& opts, const feed_analysis& a)
{
    nlohmann::ordered_json in = nlohmann::ordered_json::object();
    if (opts.nec_path.empty() && opts.field_path.empty()) {
        in["e_file"] = opts.e_path;
        in["h_file"] = opts.h_path;
        in["nec2_phase"] = opts.nec2_phase;
        in["db_sign"] = db_sign_name(opts.db);
        in["e_db_negative"] = a.e_db_negative;
        in["h_db_negative"] = a.h_db_negative;
    } else {
        if (opts.field_path.empty())
            in["nec2"] = opts.nec_path;
        else
            in["file"] = opts.field_path;
        in["pol"] = opts.request.pol == polarisation::x ? "x" : "y";
        in["freq_mhz"] = opts.request.freq_given ? nlohmann::ordered_json(opts.request.freq_mhz)
                                                 : nlohmann::ordered_json(nullptr);
    }
    in["dish"] = optional_json(opts.dish.dish);
    in["feed_dia"] = optional_json(opts.dish.feed_dia);
    in["shift"] = optional_json(opts.dish.shift);
    in["fd"] = opts.f_over_d.empty() ? nlohmann::ordered_json(nullptr)
                                     : nlohmann::ordered_json(opts.f_over_d);
    return in;
}

}  // namespace

std::string table_text(const feed_analysis& a)
{
    std::string heading, units;
    for (const column& c : feedeff_columns) {
        heading += "  " + padded(c.heading, c.width);
        units += "  " + padded(c.unit, c.width);
    }
    std::string text = heading.substr(2) + "\n" + units.substr(2) + "\n";
    for (const efficiency_row& r : a.rows) {
        std::string line;
        for (const column& c : feedeff_columns)
            line += "  " + padded(table_value(c, r), c.width);
        text += line.substr(2) + "\n";
    }
    return text + best_line(a);
}

std::string csv_text(const feed_analysis& a)
{
    std::string text;
    for (const column& c : feedeff_columns)
        text += std::string(text.empty() ? "" : ",") + c.key;
    text += "\n";
    for (const efficiency_row& r : a.rows) {
        std::string line;
        for (const column& c : feedeff_columns)
            line += (&c == feedeff_columns ? "" : ",") + csv_value(c, r);
        text += line + "\n";
    }
    return text;
}

std::string json_text(const feedeff_options& opts, const feed_analysis& a)
{
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["inputs"] = json_inputs(opts, a);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const efficiency_row& r : a.rows)
        rows.push_back(json_row(r));
    doc["rows"] = rows;
    doc["best"] = json_row(a.rows[a.best]);
    efficiency_row centred = a.rows[a.best];
    centred.phase_center = a.best_centre;
    doc["best_phase_center"] = json_value(column_named("phase_center"), centred);
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string output_text(const feedeff_options& opts, const feed_analysis& a)
{
    switch (opts.format) {
    case output_format::csv: return csv_text(a);
    case output_format::json: return json_text(opts, a);
    case output_format::table: break;
    }
    return db_sign_note(opts.e_path, a.e_db_negative, opts.h_path, a.h_db_negative, opts.db) +
           table_text(a);
}
