#pragma once

#include <optional>
#include <string>

#include "dish/lengths.h"
#include "reflector/offset.h"

namespace CLI {
class App;
}

struct feedeff_options;

// What --offset and --beam ask for (the focal length is --focal's).
struct offset_request {
    bool on = false;
    std::optional<length_value> clearance;
    bool measured = false;  // width, length and depth of the rim
    length_value width, length, depth;
    std::optional<double> tilt;  // degrees
    feed_sense sense = feed_sense::x;
};

struct beam_request {
    bool on = false;
    std::string csv_path;  // empty: no cut file
};

struct offset_option_text {
    bool offset = false, beam = false;
    std::string clearance, measured, tilt, circular, beam_csv;
};

// Adds --offset, --clearance, --measured, --feed-tilt, --circular, --beam
// and --beam-csv.
void add_offset_options(CLI::App& app, offset_option_text& text);

// Reads them into opts (after its other options). False, with a message
// in error, when they do not read or do not go together.
bool read_offset_options(const CLI::App& app, const offset_option_text& text,
                         feedeff_options& opts, std::string& error);

extern const char* const offset_options_help;
