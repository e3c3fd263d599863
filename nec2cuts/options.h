#pragma once

#include <string>
#include <vector>

#include "farfield/cuts.h"

struct options {
    cut_request request;
    std::string nec_path;
    std::string e_path;
    std::string h_path;
};

enum class parse_result { run, help, version, fail };

// Reads the command-line arguments (without the program name). On fail,
// error says what is wrong.
parse_result parse_options(const std::vector<std::string>& args, options& opts, std::string& error);

extern const char* const usage_line;
extern const std::string help_text;
