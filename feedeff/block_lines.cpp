/*
 * Formats labelled lines for text blocks, and rounds numbers for JSON by way of their printed
 * text.
 */
#include "feedeff/block_lines.h"

#include <charconv>

#include "model/fixed_text.h"

// Pads on the left and never cuts, so a longer text widens its column.
static std::string padded(const std::string& text, std::size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string block_line(const std::string& label, const std::string& value, const char* unit)
{
    std::string line = "  " + label;
    // The value's field starts at column 42, after the two-space indent and label; a longer label
    // gets a single space and pushes its value right.
    line += std::string(line.size() < 42 ? 42 - line.size() : 1, ' ') + padded(value, 10);
    return line + (*unit ? std::string(" ") + unit : "") + "\n";
}

// The number as its text reads back, so that the JSON shows the same digits.
nlohmann::ordered_json number_json(double v, int decimals)
{
    // With two decimals 2.71828 prints as "2.72" and is read back as 2.72. Text that does not
    // parse leaves back at 0.
    std::string text = fixed_text(v, decimals);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    return back;
}

nlohmann::ordered_json optional_number(const std::optional<double>& v, int decimals)
{
    return v ? number_json(*v, decimals) : nlohmann::ordered_json(nullptr);
}
