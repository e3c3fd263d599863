#pragma once

#include <optional>
#include <string>

#include "dish/request.h"

namespace CLI {
class App;
}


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
                         feed_request& opts, std::string& error);

extern const char* const offset_options_help;
