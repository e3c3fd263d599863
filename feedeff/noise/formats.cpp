/*
 * Writes the noise results of a run as table text, CSV and JSON. Lists of columns drive all three:
 * values are read through them into a column_grid, and the grid functions format the cells, so
 * headings and order agree between the formats. The block functions take a plain list of
 * elevations and serve any dish, while the row, Best line and tail functions need the noise_report
 * of a run over f/D rows.
 */
#include "feedeff/noise/formats.h"

#include "cli/columns.h"
#include "cli/noise_columns.h"
#include "model/fixed_text.h"
#include "model/number_text.h"

namespace {

std::string kelvin(double t) { return fixed_text(t, 2) + " K"; }

// Formats through the column of that key, so a figure in the Best line has the same decimals as in
// the table.
std::string cell(const char* key, const efficiency_row& r)
{
    return table_value(column_named(key), r);
}

// Takes the efficiencies from n.best and the noise from n.best_noise, so both must describe the
// same row. With more than one elevation the temperature is labelled a mean.
std::string best_line(const noise_report& n)
{
    const efficiency_row& r = n.best;
    std::string line = "Best for G/T: f/D " + cell("f_over_d", r) + " (half-angle " +
                       cell("half_angle", r) + " deg): G/T " +
                       fixed_text(n.best_noise.g_over_t_db, 2) + " dB/K, " +
                       (n.block.size() > 1 ? "mean T_A over the elevations " : "T_A ") +
                       kelvin(n.best_noise.t_ant_k) + ", aperture efficiency " +
                       cell("aperture", r) + " %, gain " + cell("gain_dbi", r) +
                       " dBi, phase centre " + cell("phase_center", r) + " wavelengths";
    // A phase centre in millimetres needs a wavelength, hence a frequency.
    if (r.frequency_mhz)
        line += " (" + cell("phase_center_mm", r) + " mm)";
    if (n.best_at_limit)
        line += "; at the end of the rows: rows beyond it may do better";
    return line + "\n";
}

// Headings and cells both follow the order of elevation_columns, which pairs them by position. The
// grid keeps pointers to the column formats, not copies.
column_grid block_grid(const std::vector<elevation_noise>& block)
{
    column_grid grid;
    for (const elevation_column& c : elevation_columns)
        grid.columns.push_back(&c.format);
    for (const elevation_noise& e : block) {
        std::vector<std::optional<double>> values;
        for (const elevation_column& c : elevation_columns)
            values.push_back(c.value(e));
        grid.rows.push_back(values);
    }
    return grid;
}

// Walks noise_columns in the same order as row_columns; the two results are matched by position.
std::vector<std::optional<double>> values_of(const row_noise& r)
{
    std::vector<std::optional<double>> values;
    for (const noise_column& c : noise_columns)
        values.push_back(c.value(r));
    return values;
}

std::vector<const column*> row_columns()
{
    std::vector<const column*> columns;
    for (const noise_column& c : noise_columns)
        columns.push_back(&c.format);
    return columns;
}

// Builds a separate object and copies it key by key, so the members the row already has are kept;
// a key of the same name is overwritten.
void add_row_json(nlohmann::ordered_json& row, const row_noise& r)
{
    const nlohmann::ordered_json values = grid_json_row(row_columns(), values_of(r));
    for (const auto& item : values.items())
        row[item.key()] = item.value();
}

}  // namespace

// Row i of the report goes to row i of the grid, so both must list the f/D rows in the same order.
// The headings are added whatever the number of rows; grid rows beyond the report's get no noise
// cells.
void add_noise_columns(column_grid& grid, const noise_report& n)
{
    for (const column* c : row_columns())
        grid.columns.push_back(c);
    for (std::size_t i = 0; i < grid.rows.size() && i < n.rows.size(); ++i)
        for (std::optional<double> v : values_of(n.rows[i]))
            grid.rows[i].push_back(v);
}

// ", tau 0.01 nepers, T_atm 275.00 K" where there is an atmosphere.
static std::string atmosphere_text(const noise_setup& setup)
{
    if (!(setup.temperatures.tau > 0))
        return "";
    return ", tau " + number_text(setup.temperatures.tau) + " nepers, T_atm " +
           kelvin(setup.temperatures.t_atm);
}

std::string noise_block_table(const noise_setup& setup, const std::vector<elevation_noise>& block,
                              const std::string& where)
{
    return "Noise against elevation " + where + ", T_ground " +
           kelvin(setup.temperatures.t_ground) + ", T_sky " + kelvin(setup.temperatures.t_sky) +
           atmosphere_text(setup) + ", T_rx " + kelvin(setup.t_rx) + ":\n" +
           grid_table(block_grid(block));
}

std::string noise_block_csv(const std::vector<elevation_noise>& block)
{
    return grid_csv(block_grid(block));
}

nlohmann::ordered_json noise_block_json(const noise_setup& setup,
                                        const std::vector<elevation_noise>& block)
{
    nlohmann::ordered_json noise = nlohmann::ordered_json::object();
    noise["elevations_deg"] = setup.elevations;
    noise["t_ground_k"] = setup.temperatures.t_ground;
    noise["t_sky_k"] = setup.temperatures.t_sky;
    // Without an atmosphere both keys are absent rather than null, so a reader of the JSON must
    // test for them.
    if (setup.temperatures.tau > 0) {
        noise["tau"] = setup.temperatures.tau;
        noise["t_atm_k"] = setup.temperatures.t_atm;
    }
    noise["t_rx_k"] = setup.t_rx;
    noise["feed_roll_deg"] = setup.feed_roll;
    noise["block"] = grid_json(block_grid(block));
    return noise;
}

// A single elevation needs no block: the Best line already gives its T_A and G/T.
std::string noise_table_tail(const noise_setup& setup, const noise_report& n)
{
    if (n.block.size() < 2)
        return best_line(n);
    return best_line(n) + "\n" +
           noise_block_table(setup, n.block,
                             "at f/D " + cell("f_over_d", n.best) + " (half-angle " +
                                 cell("half_angle", n.best) + " deg)");
}

std::string noise_csv_tail(const noise_report& n)
{
    return n.block.size() < 2 ? "" : "\n" + noise_block_csv(n.block);
}

// The noise of the row best for gain is merged into doc["best"], so the caller must have filled
// that object first.
void add_noise_json(nlohmann::ordered_json& doc, const noise_setup& setup, const noise_report& n)
{
    add_row_json(doc["best"], n.best_gain_noise);
    std::vector<const column*> columns;
    std::vector<std::optional<double>> values;
    // best_g_over_t is a full row: all the efficiency columns of n.best, followed by its noise.
    for (const column& c : feedeff_columns) {
        columns.push_back(&c);
        values.push_back(c.value(n.best));
    }
    nlohmann::ordered_json best = grid_json_row(columns, values);
    add_row_json(best, n.best_noise);
    doc["best_g_over_t"] = best;
    nlohmann::ordered_json noise = noise_block_json(setup, n.block);
    // Uses the decimals of the f_over_d column, so the value matches the one in best_g_over_t.
    noise["f_over_d"] = json_number(n.best.f_over_d, column_named("f_over_d").decimals);
    doc["noise"] = noise;
}
