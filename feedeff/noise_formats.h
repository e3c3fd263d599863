#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "feedeff/noise_analysis.h"
#include "feedeff/noise_options.h"

// What --noise adds to each output format.

// The text table's heading cells, unit cells and a row's cells, each
// cell led by two spaces.
std::string noise_table_headings();
std::string noise_table_units();
std::string noise_table_cells(const row_noise& r);

// The Best line for G/T, and with several elevations the block of the
// noise against elevation.
std::string noise_table_tail(const noise_setup& setup, const noise_report& n);

// ",t_ant_k,g_over_t_db" and a row's values, each led by a comma.
std::string noise_csv_headings();
std::string noise_csv_cells(const row_noise& r);

// With several elevations, a blank line and the block under its own
// heading.
std::string noise_csv_tail(const noise_report& n);

// Adds the row's values to a JSON row.
void add_noise_json(nlohmann::ordered_json& row, const row_noise& r);

// The inputs of the noise and the block.
nlohmann::ordered_json noise_json(const noise_setup& setup, const noise_report& n);
