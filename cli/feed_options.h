#pragma once

#include <string>
#include <vector>

#include "farfield/cuts.h"
#include "cli/dish_options.h"
#include "cli/offset_options.h"
#include "cli/field_options.h"
#include "farfield/read_cut.h"
#include "cli/noise_options.h"

enum class output_format { table, csv, json };

struct feedeff_options {
    std::string e_path;
    std::string h_path;
    std::string nec_path;  // the NEC-2 output, with --nec2
    std::string field_path;  // the one field file FILE
    field_choice field;
    bool nec2_phase = false;
    db_sign db = db_sign::automatic;
    cut_request request;
    dish_lengths lengths;
    band_request band;
    std::vector<double> f_over_d;  // empty: the default half-angles
    output_format format = output_format::table;
    std::string plot_path;  // empty: no plot
    std::string title;
    bool title_given = false;
    offset_request offset;
    beam_request beam;
    noise_setup noise;
};

enum class feedeff_parse { run, help, version, fail };

// Reads the command-line arguments (without the program name). On fail,
// error says what is wrong.
feedeff_parse parse_feedeff_options(const std::vector<std::string>& args, feedeff_options& opts,
                                    std::string& error);

extern const std::string feedeff_help;

// The lines of --help that tell feedeff's --pol.
extern const char* const feedeff_pol_help;
