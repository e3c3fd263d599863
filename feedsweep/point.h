#pragma once

#include <optional>
#include <string>
#include <vector>

#include "feedeff/options.h"
#include "feedsweep/deck_template.h"
#include "reflector/efficiency.h"

// What every point of a sweep shares.
struct sweep_setup {
    deck_template deck;
    std::string engine;      // its path
    feedeff_options feedeff;  // as parsed, the engine's output to be put in
    std::string root;        // the points' folders go in here
    bool keep = false;       // leave them there
};

// One point's results; without a row, status says why.
struct point_result {
    std::vector<double> values;
    bool done = false;  // false: the sweep stopped before it
    std::optional<efficiency_row> row;
    std::optional<double> angle_e_10db;  // degrees off the axis where each plane is
    std::optional<double> angle_h_10db;  // 10 dB below its level on the axis
    std::string status;
};

// Writes the point's deck into root/folder, runs the engine on it and
// analyses its output as feedeff would.
point_result run_point(const sweep_setup& setup, const std::vector<double>& values,
                       const std::string& folder);
