#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "cli/feed_options.h"
#include "dish/analysis.h"
#include "dish/noise_analysis.h"
#include "reflector/beam.h"

// "NEC-2 output" and the like, of the input kind.
const char* field_kind_text(field_kind kind);

// A line naming the input kind, the polarisation taken and the BOR1
// content; "" for pattern files, which have none of these.
std::string input_summary(const feed_analysis& a);

// The rows as aligned columns, efficiencies in percent, and a line
// naming the best row.
std::string table_text(const feed_analysis& a, const noise_report* noise = nullptr);

// A heading line of the column keys, then one line a row; the noise
// block and the beam's summary each after a blank line.
std::string csv_text(const feed_analysis& a, const noise_report* noise = nullptr,
                     const dish_beam* beam = nullptr);

// The inputs, every row under the column keys (null where empty) and the
// best row.
std::string json_text(const feedeff_options& opts, const feed_analysis& a,
                      const dish_beam* beam = nullptr, const noise_report* noise = nullptr);

// The JSON of a peak that does not face the dish: its angle, plane,
// level above the axis (null for an axis without field) and the note.
nlohmann::ordered_json off_axis_json(const off_axis_peak& p);

// The input files, as the JSON's inputs show them.
nlohmann::ordered_json json_sources(const feedeff_options& opts);

// The text of the chosen format; with a beam, its summary after the
// table's rows and in the JSON (the CSV keeps its rows alone); with the
// report of --noise, its columns, Best line and block.
std::string output_text(const feedeff_options& opts, const feed_analysis& a,
                        const dish_beam* beam = nullptr, const noise_report* noise = nullptr);
