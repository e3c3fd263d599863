/*
 * Splits text into lines that own their characters, and reads a line's numbers into a vector sized
 * beforehand.
 */
#include "farfield/text_lines.h"

std::vector<std::string> text_lines(const std::string& text)
{
    std::vector<std::string> lines;
    line_scanner scan(text, line_ends::lf_or_cr);
    std::string_view line;
    while (scan.next(line))
        lines.emplace_back(line);
    return lines;
}

bool line_numbers(const std::string& line, std::vector<double>& values)
{
    // A token takes at least two characters with its blank.
    values.resize(line.size() / 2 + 1);
    const int n = line_numbers(line, values.data(), static_cast<int>(values.size()));
    // "1 2 3 4" has 7 characters, so 7 / 2 + 1 = 4 slots suffice; a refused line leaves values
    // empty.
    values.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return n >= 0;
}
