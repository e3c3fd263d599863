/*
 * Writes a dish's beam as a text block, a JSON object and CSV. The three summary writers walk
 * beam_lines, so they agree in content and order, and differ in scaling and in how they show a
 * missing value. The cut writer walks cut_columns instead, once for the heading and once for each
 * angle.
 */
#include "feedeff/beam/formats.h"

#include "feedeff/beam/columns.h"
#include "feedeff/block_lines.h"
#include "model/fixed_text.h"

using json = nlohmann::ordered_json;

std::string beam_block_text(const dish_beam& b)
{
    std::string text = "Secondary pattern (the dish's beam):\n";
    for (const beam_line& l : beam_lines) {
        std::optional<double> v = l.value(b);
        // A line scaled by 100 is shown with two decimals whatever its own count, so 0.7512 reads
        // 75.12; a missing value is a dash.
        text += block_line(l.label,
                           v ? fixed_text(*v * l.table_scale, l.table_scale == 100 ? 2 : l.decimals)
                             : "-",
                           l.unit);
    }
    return text;
}

json beam_json(const dish_beam& b, double f_over_d)
{
    json o = json::object();
    o["f_over_d"] = number_json(f_over_d, 4);
    // Values are not scaled here, so an efficiency stays a fraction; a missing one is null.
    for (const beam_line& l : beam_lines)
        o[l.key] = optional_number(l.value(b), l.decimals);
    return o;
}

std::string beam_summary_csv(const dish_beam& b, double f_over_d)
{
    std::string keys = "f_over_d", values = fixed_text(f_over_d, 4);
    for (const beam_line& l : beam_lines) {
        const std::optional<double> v = l.value(b);
        keys += std::string(",") + l.key;
        // A missing value still writes its comma, which keeps the values under their keys.
        values += "," + (v ? fixed_text(*v, l.decimals) : std::string());
    }
    return keys + "\n" + values + "\n";
}

std::string beam_csv_text(const dish_beam& b)
{
    std::string text;
    for (const cut_column& c : cut_columns)
        text += std::string(text.empty() ? "" : ",") + c.key;
    text += "\n";
    // One co-polar peak serves all the columns, so levels can be compared between planes and
    // between co and cross.
    const double peak = co_peak(b.cuts);
    for (std::size_t i = 0; i < b.cuts.angle.size(); ++i) {
        std::string line;
        for (const cut_column& c : cut_columns) {
            // Angles take four decimals and levels two; the sign of plane is tested first because
            // -1 is no index into the cuts.
            double v = c.plane < 0 ? b.cuts.angle[i]
                                   : beam_db((c.cross ? b.cuts.cross : b.cuts.co)[c.plane][i], peak);
            line += (line.empty() ? "" : ",") + fixed_text(v, c.plane < 0 ? 4 : 2);
        }
        text += line + "\n";
    }
    return text;
}
