#pragma once

#include <optional>
#include <string>
#include <vector>

#include "feedsweep/formats.h"
#include "sweep/grid.h"

struct sweep_options {
    std::string model;
    grid names;
    std::vector<std::string> feedeff_args;  // the options that are not the sweep's own
    std::string engine = "nec2c";
    bool engine_given = false;
    std::string python;  // --engine openems: "" is the system's
    bool slurm = false;
    std::string slurm_opts;
    std::string workdir;  // --slurm: the points' folders go below it
    int jobs = 1;
    bool quiet = false;
    sweep_format format = sweep_format::table;
    std::string plot_path;
    std::string goal = "aperture";
    bool optimise = false;
    double xtol = 0.001;  // of each range
    int max_runs = 200;
    std::optional<double> max_vswr;
    std::string write_best;
    std::string keep;  // "": scratch folders are removed
    std::string resume;  // a --keep folder of a stopped sweep
    double timeout = 600;  // seconds an engine may run
    std::string timeout_text = "600";
    std::string title;
    bool title_given = false;
};

enum class sweep_parse { run, help, version, fail };

// Reads the command line (without the program name): the sweep's own
// options wherever they stand, MODEL.nec, and after it the options that
// go to feedeff. On fail, error says what is wrong.
sweep_parse parse_sweep_options(const std::vector<std::string>& args, sweep_options& opts,
                                std::string& error);

extern const std::string feedsweep_help;
