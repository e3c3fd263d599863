/*
 * Pairs each output column of the noise results with a function that fetches its value, so a
 * writer can walk a table and print a cell without knowing the fields behind it.
 */
#include "cli/noise_columns.h"

namespace {

double row_t_ant(const row_noise& r) { return r.t_ant_k; }
double row_g_over_t(const row_noise& r) { return r.g_over_t_db; }

double elevation(const elevation_noise& e) { return e.elevation; }
double t_ant(const elevation_noise& e) { return e.noise.t_ant; }
double t_ground(const elevation_noise& e) { return e.noise.t_spill_ground; }
double t_sky(const elevation_noise& e) { return e.noise.t_spill_sky; }
double t_main(const elevation_noise& e) { return e.noise.t_main; }
double g_over_t(const elevation_noise& e) { return e.g_over_t_db; }

}  // namespace

// The nullptr fills the format's own value, which is not used; the getter after it supplies the
// cell. The header repeats both array sizes, so a new column means changing the count there too.
const noise_column noise_columns[2] = {
    {{"t_ant_k", "T_A", "K", 2, 1, 2, 7, nullptr}, row_t_ant},
    {{"g_over_t_db", "G/T", "dB/K", 2, 1, 2, 6, nullptr}, row_g_over_t},
};

const elevation_column elevation_columns[6] = {
    {{"elevation_deg", "Elev", "deg", 2, 1, 2, 6, nullptr}, elevation},
    {{"t_ant_k", "T_A", "K", 2, 1, 2, 7, nullptr}, t_ant},
    {{"t_spill_ground_k", "Ground", "K", 2, 1, 2, 7, nullptr}, t_ground},
    {{"t_spill_sky_k", "Sky", "K", 2, 1, 2, 7, nullptr}, t_sky},
    {{"t_main_k", "Main", "K", 2, 1, 2, 7, nullptr}, t_main},
    {{"g_over_t_db", "G/T", "dB/K", 2, 1, 2, 6, nullptr}, g_over_t},
};
