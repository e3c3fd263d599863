/*
 * Splits a text into lines and turns a line into numbers, both in a single pass from left to
 * right.
 */
#include "farfield/text_lines.h"

#include <cmath>
#include <cstdlib>

std::vector<std::string> text_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type from = 0;
    while (from < text.size()) {
        std::string::size_type end = text.find_first_of("\r\n", from);
        if (end == std::string::npos) {
            // A last line without a line end is kept, while a text that ends in one gets no extra
            // empty line: "a" followed by LF is one line.
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        // CR LF is skipped as a pair, or it would add an empty line after each line.
        from = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

static bool space(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

bool blank_line(const std::string& line)
{
    for (char c : line)
        if (!space(c))
            return false;
    return true;
}

bool line_numbers(const std::string& line, std::vector<double>& values)
{
    values.clear();
    std::string::size_type i = 0;
    while (i < line.size()) {
        while (i < line.size() && space(line[i]))
            ++i;
        if (i == line.size())
            break;
        std::string::size_type end = i;
        while (end < line.size() && !space(line[end]))
            ++end;
        const std::string token = line.substr(i, end - i);
        char* stop = nullptr;
        const double v = std::strtod(token.c_str(), &stop);
        // strtod has to use up the whole token, so "1.5dB" fails; "nan", "inf" and an overflowing
        // "1e999" are caught by isfinite. Numbers read before the failing token stay in values.
        if (stop != token.c_str() + token.size() || token.empty() || !std::isfinite(v))
            return false;
        values.push_back(v);
        i = end;
    }
    return true;
}
