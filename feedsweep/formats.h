#pragma once

#include <string>

#include "sweep/sweep_result.h"

enum class sweep_format { table, csv, json };

// A row a point: the varied values, the metric columns and the status,
// then a line naming the best point (and the optimum, when there is one).
std::string sweep_table_text(const sweep_result& s);

// A heading of the varied names, the metric columns' keys and status,
// then a row a point; the optimum, when there is one, last, its status
// "optimum after N engine runs".
std::string sweep_csv_text(const sweep_result& s);

// The inputs, the points under the same keys, the best point and the
// optimum.
std::string sweep_json_text(const sweep_result& s);

std::string sweep_text(const sweep_result& s, sweep_format format);

// "spacing=58: aperture efficiency 67.17 %"
std::string goal_line(const sweep_result& s, const point_result& p);
