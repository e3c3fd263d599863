/*
 * Formats through to_chars, which writes no terminator, so its end pointer bounds the string.
 */
#include "feedeff/exact_text.h"

#include <charconv>

std::string exact_text(double value)
{
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}
