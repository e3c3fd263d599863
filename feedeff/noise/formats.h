#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "cli/noise_options.h"
#include "dish/noise_analysis.h"
#include "feedeff/column_text.h"

// What --noise adds to each output format.

// The two columns of the rows, T_A and G/T, after the grid's own.
void add_noise_columns(column_grid& grid, const noise_report& n);

// The Best line for G/T, and with several elevations a blank line and the
// block of the noise against elevation.
std::string noise_table_tail(const noise_setup& setup, const noise_report& n);

// With several elevations, a blank line and the block under its own
// heading.
std::string noise_csv_tail(const noise_report& n);

// The noise of the best row, the best row for G/T, and the inputs of the
// noise with its block.
void add_noise_json(nlohmann::ordered_json& doc, const noise_setup& setup, const noise_report& n);

// The block of the noise against elevation: a heading naming where it is
// taken, then the table; its CSV under its own heading; its JSON with the
// inputs of the noise. For any dish.
std::string noise_block_table(const noise_setup& setup, const std::vector<elevation_noise>& block,
                              const std::string& where);
std::string noise_block_csv(const std::vector<elevation_noise>& block);
nlohmann::ordered_json noise_block_json(const noise_setup& setup,
                                        const std::vector<elevation_noise>& block);
