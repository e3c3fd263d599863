#pragma once

#include <string>
#include <vector>

#include "farfield/number_reader.h"

// The text readers' view of a file: its lines, without their line ends
// (LF, CR LF or a lone CR).
std::vector<std::string> text_lines(const std::string& text);

// The whitespace-separated numbers of a line, each finite; false when a
// token is not one.
bool line_numbers(const std::string& line, std::vector<double>& values);
