#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dish/dish_lengths.h"
#include "dish/lengths.h"
#include "farfield/cuts.h"
#include "farfield/field_file.h"
#include "farfield/read_cut.h"
#include "reflector/noise.h"
#include "reflector/offset.h"

// What is asked of the evaluation: the input, the dish and the modes.

// --band: every frequency of the input, or those from lo to hi MHz.
struct band_request {
    bool on = false;
    std::optional<double> lo;
    std::optional<double> hi;
};

// The field file options, checked.
struct field_choice {
    input_kind input = input_kind::guess;
    std::optional<time_sign> sign;
    std::string write_cut_path;  // empty: none
    std::optional<std::string> request;  // --request: the FEKO request
    std::vector<double> set_freq_mhz;    // --freq F1,F2,...: a GRASP file's sets
};

// What --offset and --beam ask for (the focal length is --focal's).
struct offset_request {
    bool on = false;
    std::optional<length_value> clearance;
    bool measured = false;  // width, length and depth of the rim
    length_value width, length, depth;
    std::optional<double> tilt;  // degrees
    feed_sense sense = feed_sense::x;
    bool circular_given = false;  // by --circular; else a field's own
};

struct beam_request {
    bool on = false;
    std::string csv_path;  // empty: no cut file
};

// What --noise asks for.
struct noise_setup {
    bool on = false;
    std::vector<double> elevations = {5, 10, 20, 30, 45, 60, 90};  // degrees
    noise_temperatures temperatures;
    double t_rx = 0;       // kelvin
    double feed_roll = 0;  // degrees
};

// The input to read and the dish to judge it on.
struct feed_request {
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
    offset_request offset;
    beam_request beam;
    noise_setup noise;
    std::optional<double> z0;  // ohms: the feed's match and ohmic loss from a NEC-2 output
};
