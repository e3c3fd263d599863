#pragma once

#include <string>
#include <vector>

#include "dish/request.h"

enum class output_format { table, csv, json };

// feedeff's options: the evaluation's request and the outputs.
struct feedeff_options : feed_request {
    output_format format = output_format::table;
    std::string plot_path;  // empty: no plot
    std::string title;
    bool title_given = false;
};

enum class feedeff_parse { run, help, version, fail };

// Reads the command-line arguments (without the program name). On fail,
// error says what is wrong.
feedeff_parse parse_feedeff_options(const std::vector<std::string>& args, feedeff_options& opts,
                                    std::string& error);

extern const std::string feedeff_help;

// The lines of --help that tell feedeff's --pol.
extern const char* const feedeff_pol_help;
