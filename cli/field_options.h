#pragma once

#include <string>

#include "dish/request.h"
#include "farfield/field_file.h"

namespace CLI {
class App;
}

// feedeff's options for field files as typed, before they are checked.
struct field_option_text {
    std::string input, time_sign, write_cut;
};

// Adds --input, --time-sign and --write-cut.
void add_field_options(CLI::App& app, field_option_text& text);

// Reads them; false, with a message in error, when one does not read.
bool read_field_options(const CLI::App& app, const field_option_text& text, field_choice& choice,
                        std::string& error);

// The lines of --help that tell them.
extern const char* const field_options_help;
