#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/feed_options.h"
#include "dish/noise_analysis.h"
#include "reflector/efficiency.h"
#include "sweep/deck_template.h"
#include "sweep/engine.h"

// What every point of a sweep shares.
struct sweep_setup {
    deck_template deck;
    engine_setup engine;
    feedeff_options feedeff;  // as parsed, the engine's output to be put in
    std::string root;        // the points' folders go in here
    bool keep = false;       // leave them there
    bool resume = false;     // a point's folder with a finished run is read, not run again
    double timeout = 600;    // seconds an engine may run
    std::string timeout_text = "600";  // as typed
    bool g_over_t_goal = false;  // rows at the f/D best for G/T, else the gain's
    std::optional<double> max_vswr;  // points above it are kept out of the best
};

// A band's figures with feedeff's --band: one dish and one feed
// position across its frequencies.
struct band_figures {
    double f_over_d;
    double aperture_min;
    double aperture_mean;
    double position_mm;
};

// One point's results; without a row or band figures, status says why.
struct point_result {
    std::vector<double> values;
    bool done = false;  // false: the sweep stopped before it
    std::optional<efficiency_row> row;
    std::optional<band_figures> band;
    std::optional<double> angle_e_10db;  // degrees off the axis where each plane is
    std::optional<double> angle_h_10db;  // 10 dB below its level on the axis
    // With feedeff's --noise: the noise of the row, at its one f/D or,
    // without one, at g_over_t_row, the row itself: feedeff's row best
    // for G/T with the goal G/T, else its row best for gain.
    std::optional<row_noise> noise;
    std::optional<efficiency_row> g_over_t_row;
    bool g_over_t_at_limit = false;  // at the first or last of feedeff's rows
    std::string status;
    bool over_limit = false;  // its VSWR above the sweep's --max-vswr: no goal value
    bool off_axis = false;    // its feed does not face the dish (the status says where)
};

// Writes the point's deck into root/folder, runs the engine on it and
// analyses its output as feedeff would. With resume, a folder that holds
// the same deck and the engine's status of a finished run is analysed
// again without running the engine; any other is made anew.
point_result run_point(const sweep_setup& setup, const std::vector<double>& values,
                       const std::string& folder);

// The engine's status kept beside a point's files, "N\n": the mark of a
// run that finished.
constexpr const char* status_file = "engine.status";

// True, with its status, when dir holds the model text and the status of
// a finished run.
bool finished_before(const sweep_setup& setup, const std::string& dir,
                     const std::string& deck_text, int& status);

// The point whose engine has run in root/folder with the exit status:
// its status, or its analysis as feedeff's. The folder is removed unless
// kept.
point_result finish_point(const sweep_setup& setup, const std::vector<double>& values,
                          const std::string& folder, int status);
