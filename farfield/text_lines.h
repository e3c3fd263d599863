#pragma once

#include <string>
#include <vector>

// The text readers' view of a file: its lines, without their line ends
// (LF, CR LF or a lone CR).
std::vector<std::string> text_lines(const std::string& text);

// The whitespace-separated numbers of a line, each finite; false when a
// token is not one.
bool line_numbers(const std::string& line, std::vector<double>& values);

// True when the line holds only spaces and tabs.
bool blank_line(const std::string& line);
