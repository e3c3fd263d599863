#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/columns.h"
#include "sweep/point.h"

// A metric column of the sweep's rows: one of feedeff's columns, read
// from the point's row, or one of the sweep's own.
struct metric_column {
    column format;  // key, headings, decimals and width; its value reads the row
    std::optional<double> (*own)(const point_result&);  // null for feedeff's columns
};

enum class metric_set { best_f_over_d, one_f_over_d, band };

// The metric columns: for the best f/D its half-angle, f/D, aperture
// efficiency, gain and phase centre; at one f/D every column of its row;
// both then the planes' -10 dB angles; with noise then feedeff's T_A
// and G/T, for the best f/D at the f/D best for G/T, which comes first.
// With a band its f/D, least and mean aperture efficiency and the feed
// position. With built, last of all the columns of the dish as built.
std::vector<metric_column> metric_columns(metric_set set, bool noise, bool built = false);

std::optional<double> metric_value(const metric_column& c, const point_result& r);

// As the CSV writes it ("" when none) and as the text table does ("-").
std::string csv_metric(const metric_column& c, const point_result& r);
std::string table_metric(const metric_column& c, const point_result& r);

// The goals that rank the points, their column key and how a line
// names them.
struct goal_metric {
    const char* name;  // as --goal takes it
    const char* key;   // of the metric column
    const char* words;
    const char* unit;
    const char* needs;  // the feedeff option that gives it
};
extern const goal_metric goal_metrics[5];
