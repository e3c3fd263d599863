/*
 * Formats doubles with std::to_chars, which ignores the locale.
 */
#include "model/fixed_text.h"

#include <charconv>

std::string fixed_text(double value, int decimals)
{
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text(buf, r.ptr);
    // -0.004 at 2 decimals comes out as "-0.00" and becomes "0.00"; "-inf" keeps its sign.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string short_text(double value)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}
