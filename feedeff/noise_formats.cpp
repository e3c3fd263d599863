/*
 * Writes the figures of --noise into the text table, the CSV and the JSON. Headings, units and
 * cells come from loops over row_noise_columns and elevation_columns, so a change to those tables
 * reaches the formats together. The row functions return fragments for the caller to append to its
 * own lines, and heading and cells match because they walk the same table in the same order. The
 * tails supply what follows the rows: the best line for G/T and, from two elevations on, the block
 * against elevation.
 */
#include "feedeff/noise_formats.h"

#include <charconv>

#include "feedeff/columns.h"
#include "feedeff/formats.h"
#include "feedeff/noise_columns.h"
#include "model/fixed_text.h"

namespace {

// The number as the CSV writes it, for JSON: the same digits.
nlohmann::ordered_json json_number(double v, int decimals)
{
    // The value goes through its decimal text and back: 45.678 at two decimals becomes the double
    // nearest 45.68, which the JSON then prints with those digits. Text that from_chars cannot
    // parse leaves read at 0.
    std::string text = fixed_text(v, decimals);
    double read = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), read);
    return read;
}

std::string kelvin(double t) { return fixed_text(t, 2) + " K"; }

std::string block_heading(const noise_setup& setup, const efficiency_row& r)
{
    return "Noise against elevation at f/D " + table_value(column_named("f_over_d"), r) +
           " (half-angle " + table_value(column_named("half_angle"), r) + " deg), T_ground " +
           kelvin(setup.temperatures.t_ground) + ", T_sky " + kelvin(setup.temperatures.t_sky) +
           ", T_rx " + kelvin(setup.t_rx) + ":\n";
}

std::string block_table(const noise_report& n)
{
    std::string heading, units;
    for (const elevation_column& c : elevation_columns) {
        heading += "  " + padded(c.heading, c.width);
        units += "  " + padded(c.unit, c.width);
    }
    // Each cell was led by two spaces, so substr(2) drops those before the first column. This
    // needs at least one column, since substr(2) on an empty string throws.
    std::string text = heading.substr(2) + "\n" + units.substr(2) + "\n";
    for (const elevation_noise& e : n.block) {
        std::string line;
        for (const elevation_column& c : elevation_columns)
            line += "  " + padded(fixed_text(c.value(e), c.decimals), c.width);
        text += line.substr(2) + "\n";
    }
    return text;
}

}  // namespace

std::string noise_table_headings()
{
    std::string text;
    for (const row_noise_column& c : row_noise_columns)
        text += "  " + padded(c.heading, c.width);
    return text;
}

std::string noise_table_units()
{
    std::string text;
    for (const row_noise_column& c : row_noise_columns)
        text += "  " + padded(c.unit, c.width);
    return text;
}

std::string noise_table_cells(const row_noise& r)
{
    std::string text;
    for (const row_noise_column& c : row_noise_columns)
        text += "  " + padded(fixed_text(c.value(r), c.decimals), c.width);
    return text;
}

std::string noise_table_tail(const noise_setup& setup, const noise_report& n)
{
    const efficiency_row& r = n.best;
    // With one elevation T_A stands in the line itself and the function returns before the block;
    // with two or more the same field is labelled a mean.
    const bool several = n.block.size() > 1;
    std::string line = "Best for G/T: f/D " + table_value(column_named("f_over_d"), r) +
                       " (half-angle " + table_value(column_named("half_angle"), r) + " deg): G/T " +
                       fixed_text(n.best_noise.g_over_t_db, 2) + " dB/K, " +
                       (several ? "mean T_A over the elevations " : "T_A ") +
                       kelvin(n.best_noise.t_ant_k) + ", aperture efficiency " +
                       table_value(column_named("aperture"), r) + " %, gain " +
                       table_value(column_named("gain_dbi"), r) + " dBi, phase centre " +
                       table_value(column_named("phase_center"), r) + " wavelengths\n";
    if (!several)
        return line;
    return line + "\n" + block_heading(setup, r) + block_table(n);
}

std::string noise_csv_headings()
{
    std::string text;
    for (const row_noise_column& c : row_noise_columns)
        text += std::string(",") + c.key;
    return text;
}

std::string noise_csv_cells(const row_noise& r)
{
    std::string text;
    for (const row_noise_column& c : row_noise_columns)
        text += "," + fixed_text(c.value(r), c.decimals);
    return text;
}

std::string noise_csv_tail(const noise_report& n)
{
    // The same limit as in noise_table_tail: a single elevation gets no block.
    if (n.block.size() < 2)
        return "";
    // This newline makes the blank line before the block, provided the rows ahead of it end in a
    // newline of their own.
    std::string text = "\n";
    // c is a reference into the array, so its address equals elevation_columns for the first entry
    // alone, which gets no comma.
    for (const elevation_column& c : elevation_columns)
        text += std::string(&c == elevation_columns ? "" : ",") + c.key;
    text += "\n";
    for (const elevation_noise& e : n.block) {
        for (const elevation_column& c : elevation_columns)
            text += (&c == elevation_columns ? "" : ",") + fixed_text(c.value(e), c.decimals);
        text += "\n";
    }
    return text;
}

void add_noise_json(nlohmann::ordered_json& row, const row_noise& r)
{
    for (const row_noise_column& c : row_noise_columns)
        row[c.key] = json_number(c.value(r), c.decimals);
}

nlohmann::ordered_json noise_json(const noise_setup& setup, const noise_report& n)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["elevations_deg"] = setup.elevations;
    out["t_ground_k"] = setup.temperatures.t_ground;
    out["t_sky_k"] = setup.temperatures.t_sky;
    out["t_rx_k"] = setup.t_rx;
    out["feed_roll_deg"] = setup.feed_roll;
    // Rounded to the decimals of the f/D column, whereas the inputs above are written as they are
    // held.
    out["f_over_d"] = json_number(n.best.f_over_d, column_named("f_over_d").decimals);
    nlohmann::ordered_json block = nlohmann::ordered_json::array();
    for (const elevation_noise& e : n.block) {
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        for (const elevation_column& c : elevation_columns)
            row[c.key] = json_number(c.value(e), c.decimals);
        block.push_back(row);
    }
    // Written for a single elevation too, unlike the tails of the table and the CSV.
    out["block"] = block;
    return out;
}
