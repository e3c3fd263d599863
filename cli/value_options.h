#pragma once

#include <string>
#include <vector>

#include "farfield/cuts.h"

namespace CLI {
class App;
}

// The options of a command as typed, before they are checked.
struct cut_option_text {
    std::string pol;
    std::string freq;
};

// Adds an option that takes one value, kept as typed; given more than
// once, the last one counts. A missing value (the option last, or
// followed by another option) reads as missing_value.
void add_value_option(CLI::App& app, const std::string& name, std::string& value);
extern const char* const missing_value;

// Adds --pol x|y and --freq MHZ.
void add_cut_options(CLI::App& app, cut_option_text& text);

// The request that --pol and --freq give, --pol rhcp and lhcp only
// with circular. False, with a message in error, when one of them does
// not read.
bool read_cut_options(const CLI::App& app, const cut_option_text& text, bool circular,
                      cut_request& request, std::string& error);

// True when the option was given on the command line.
bool option_given(const CLI::App& app, const std::string& name);

// False, with "NAME needs WHAT" in error, when the option was given
// without its value or with an empty one.
bool value_present(const CLI::App& app, const std::string& name, const std::string& value,
                   const std::string& what, std::string& error);

// The same for an option whose value may be empty: false only when it
// is missing.
bool value_not_missing(const std::string& name, const std::string& value, const std::string& what,
                       std::string& error);

// False, with "unknown option X" in error, when an argument that begins
// with "-" named no option.
bool no_unknown_options(const CLI::App& app, std::string& error);

// Parses args (without the program name) into app; false, with
// CLI11's message in error, when it refuses them. help is set by -h or
// --help, which stop the checks.
bool parse_command_line(CLI::App& app, const std::vector<std::string>& args, bool& help,
                        std::string& error);

// A finite number, the whole text.
bool read_number(const std::string& text, double& value);

// The lines of --help that tell --pol (nec2cuts' choices) and --freq.
extern const char* const cut_pol_help;
extern const char* const cut_freq_help;
