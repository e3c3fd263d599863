#pragma once

#include <string>
#include <vector>

#include "dish/request.h"
#include "farfield/field_file.h"

namespace CLI {
class App;
}

// feedeff's options for field files as typed, before they are checked.
struct field_option_text {
    std::string input, time_sign, write_cut, request;
};

// Adds --input, --time-sign, --write-cut and --request.
void add_field_options(CLI::App& app, field_option_text& text);

// Reads them; false, with a message in error, when one does not read.
bool read_field_options(const CLI::App& app, const field_option_text& text, field_choice& choice,
                        std::string& error);

// A --freq of several frequencies F1,F2,... (MHz), the frequencies of a
// GRASP cut file's sets: they go to sets, and freq keeps the first for the
// one --freq reads. False, with a message in error, when one does not read.
bool read_freq_list(std::string& freq, std::vector<double>& sets, std::string& error);

// The lines of --help that tell them.
extern const char* const field_options_help;
