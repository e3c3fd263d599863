/*
 * Renders one sweep_result as a table, CSV or JSON, with sweep_text choosing among them. All three
 * print the varied values through value_text, and the JSON reads its figures back from
 * csv_metric's text, so a number is the same in both; the table takes its figures from
 * table_metric at fixed widths. The goal must be set before the table or the JSON is asked for, as
 * both follow its pointer.
 */
#include "feedsweep/formats.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "cli/columns.h"
#include "model/fixed_text.h"

namespace {

using json = nlohmann::ordered_json;

// Aligns to the right: "58" in width 6 gets four spaces before it. Longer text is kept whole and
// pushes the rest of its row along.
std::string padded(const std::string& text, std::size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

const metric_column* column_of(const sweep_result& s, const char* key)
{
    for (const metric_column& c : s.columns)
        if (std::strcmp(c.format.key, key) == 0)
            return &c;
    return nullptr;
}

// Value k of the point: to the decimals of the search's tolerance for
// the optimum, else the shortest text that reads back.
std::string value_text(const sweep_result& s, const point_result& p, std::size_t k)
{
    // The optimum is known by its address, so the point must be passed by reference from
    // s.optimum; a copy would get the shortest text. A negative count in digits asks for the
    // shortest text too, while a count of 2 turns 58.1234 into 58.12.
    if (s.optimum && &p == &s.optimum->point && k < s.optimum->digits.size() &&
        s.optimum->digits[k] >= 0)
        return fixed_text(p.values[k], s.optimum->digits[k]);
    return short_text(p.values[k]);
}

// The width of each varied name's column: its name's or its widest value's.
std::vector<std::size_t> name_widths(const sweep_result& s)
{
    std::vector<std::size_t> widths;
    for (std::size_t k = 0; k < s.names.names.size(); ++k) {
        // Six characters at least; "spacing" takes 7.
        std::size_t w = std::max<std::size_t>(s.names.names[k].name.size(), 6);
        for (double v : s.names.names[k].values)
            w = std::max(w, short_text(v).size());
        // The optimum's value need not be one of the grid's and can be wider, and its row is
        // printed in the same columns.
        if (s.optimum)
            w = std::max(w, value_text(s, s.optimum->point, k).size());
        widths.push_back(w);
    }
    return widths;
}

std::string table_row(const sweep_result& s, const std::vector<std::size_t>& widths,
                      const point_result& p)
{
    std::string line;
    for (std::size_t k = 0; k < widths.size(); ++k)
        line += "  " + padded(value_text(s, p, k), widths[k]);
    for (const metric_column& c : s.columns)
        line += "  " + padded(table_metric(c, p), c.format.width);
    if (!p.status.empty())
        line += "  " + p.status;
    // Each cell brings its own gap of two spaces; the first one's is dropped here, so a row needs
    // at least one cell.
    return line.substr(2) + "\n";
}

std::string csv_field(const std::string& text)
{
    // Quotes are added when a comma, quote or line break would split the field, and a quote inside
    // is doubled: a "b", c becomes "a ""b"", c".
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The status is a parameter because the optimum's row gives the search's outcome in place of the
// point's own status.
std::string csv_row(const sweep_result& s, const point_result& p, const std::string& status)
{
    std::string line;
    for (std::size_t k = 0; k < p.values.size(); ++k)
        line += value_text(s, p, k) + ",";
    for (const metric_column& c : s.columns)
        line += csv_metric(c, p) + ",";
    return line + csv_field(status) + "\n";
}

json json_point(const sweep_result& s, const point_result& p)
{
    json row = json::object();
    for (std::size_t k = 0; k < s.names.names.size(); ++k) {
        // The value goes through its printed text, so the optimum carries the same rounding here
        // as in the table and the CSV.
        const std::string text = value_text(s, p, k);
        double v = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        row[varied_key(s, k)] = v;
    }
    for (const metric_column& c : s.columns) {
        std::string text = csv_metric(c, p);
        double v = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        // An empty CSV field means the point has no such figure: it becomes null, so that it is
        // not taken for a computed 0.
        row[c.format.key] = text.empty() ? json(nullptr) : json(v);
    }
    if (p.g_over_t_row)
        row["g_over_t_at_limit"] = p.g_over_t_at_limit;
    row["status"] = p.status.empty() ? json(nullptr) : json(p.status);
    return row;
}

// A line for the points whose f/D best for G/T is at the end of
// feedeff's rows, where f/D beyond them may do better; none without.
std::string g_over_t_limit_line(const sweep_result& s)
{
    std::size_t n = 0;
    for (const point_result& p : s.points)
        n += p.g_over_t_at_limit ? 1 : 0;
    if (n == 0)
        return "";
    return "At " + std::to_string(n) + " of the points the f/D best for G/T is at the end of "
           "feedeff's rows: f/D beyond them may do better\n";
}

std::string search_end(const optimum_result& o)
{
    return o.converged ? "converged"
                       : "stopped at --max-runs " + std::to_string(o.max_runs) + " (not converged)";
}

std::string optimum_status(const optimum_result& o)
{
    return "optimum after " + std::to_string(o.engine_runs) + " engine runs: " + search_end(o);
}

}  // namespace

std::string goal_line(const sweep_result& s, const point_result& p)
{
    std::string line;
    for (std::size_t k = 0; k < s.names.names.size() && k < p.values.size(); ++k)
        line += (k ? ", " : "") + s.names.names[k].name + "=" + value_text(s, p, k);
    if (const metric_column* c = column_of(s, s.goal->key))
        line += ": " + std::string(s.goal->words) + " " + table_metric(*c, p) + " " + s.goal->unit;
    if (p.band)
        line += " at f/D " + fixed_text(p.band->f_over_d, 4) + ", feed position " +
                fixed_text(p.band->position_mm, 2) + " mm";
    // The f/D named has to belong to the goal's figure. The row best for G/T can differ from the
    // point's own row, so it takes over when G/T is the goal.
    const efficiency_row* at = p.row ? &*p.row : nullptr;
    if (p.g_over_t_row && std::strcmp(s.goal->key, "g_over_t_db") == 0)
        at = &*p.g_over_t_row;
    if (at)
        line += " at f/D " + fixed_text(at->f_over_d, 4) +
                (s.fixed_position ? ", feed position " : ", phase centre ") +
                fixed_text(at->phase_center, 3) + " wavelengths";
    return line;
}

std::string sweep_table_text(const sweep_result& s)
{
    std::string heading, units;
    std::vector<std::size_t> widths = name_widths(s);
    for (std::size_t k = 0; k < widths.size(); ++k) {
        heading += "  " + padded(s.names.names[k].name, widths[k]);
        units += "  " + std::string(widths[k], ' ');
    }
    for (const metric_column& c : s.columns) {
        heading += "  " + padded(c.format.heading, c.format.width);
        units += "  " + padded(c.format.unit, c.format.width);
    }
    std::string text = heading.substr(2) + "  Status\n";
    units = units.substr(2);
    // Trailing blanks are cut. Where all the units are blank, find_last_not_of gives npos, and
    // npos + 1 wraps to 0, which leaves an empty line.
    text += units.substr(0, units.find_last_not_of(' ') + 1) + "\n";
    for (const point_result& p : s.points)
        text += table_row(s, widths, p);
    if (s.best)
        text += "Best: " + goal_line(s, s.points[*s.best]) + "\n";
    else
        text += "Best: none, no point gave the " + std::string(s.goal->words) + "\n";
    text += g_over_t_limit_line(s);
    if (s.optimum) {
        text += "Optimum after " + std::to_string(s.optimum->engine_runs) +
                " engine runs of the search, " + search_end(*s.optimum) + ": " +
                goal_line(s, s.optimum->point) + "\n";
        text += table_row(s, widths, s.optimum->point);
    }
    return text;
}

std::string sweep_csv_text(const sweep_result& s)
{
    std::string text;
    // The key can differ from the name: a name equal to a metric's key would otherwise stand twice
    // in the heading.
    for (std::size_t k = 0; k < s.names.names.size(); ++k)
        text += varied_key(s, k) + ",";
    for (const metric_column& c : s.columns)
        text += std::string(c.format.key) + ",";
    text += "status\n";
    for (const point_result& p : s.points)
        text += csv_row(s, p, p.status);
    if (s.optimum)
        text += csv_row(s, s.optimum->point, optimum_status(*s.optimum));
    return text;
}

std::string sweep_json_text(const sweep_result& s)
{
    json doc = json::object();
    doc["schema_version"] = json_schema_version;
    json in = json::object();
    in["model"] = s.model;
    in["engine"] = s.engine;
    json vary = json::array();
    for (const varied& v : s.names.names)
        vary.push_back(json{{"name", v.name}, {"values", v.values}});
    in["vary"] = vary;
    in["goal"] = s.goal->name;
    in["feedeff_options"] = s.feedeff_args;
    doc["inputs"] = in;
    json points = json::array();
    for (const point_result& p : s.points)
        points.push_back(json_point(s, p));
    doc["points"] = points;
    doc["best"] = s.best ? json_point(s, s.points[*s.best]) : json(nullptr);
    if (s.optimum) {
        // The status under this key is the point's own; the search's outcome gets keys of its own
        // below.
        json o = json_point(s, s.optimum->point);
        o["engine_runs"] = s.optimum->engine_runs;
        o["converged"] = s.optimum->converged;
        doc["optimum"] = o;
    }
    // Indented by two spaces. Bytes that are not UTF-8, as a path may hold, become the replacement
    // character; the library's default is to throw.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string sweep_text(const sweep_result& s, sweep_format format)
{
    switch (format) {
    case sweep_format::csv: return sweep_csv_text(s);
    case sweep_format::json: return sweep_json_text(s);
    case sweep_format::table: break;
    }
    // The table case leaves the switch and ends here, as would a value outside the enum.
    return sweep_table_text(s);
}
