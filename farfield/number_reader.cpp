#include "farfield/number_reader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

bool line_scanner::next(std::string_view& line)
{
    if (at_ >= text_.size())
        return false;
    const char* const begin = text_.data() + at_;
    const std::size_t left = text_.size() - at_;
    const char* end = nullptr;
    if (lone_cr_) {
        end = begin;
        const char* const stop = begin + left;
        while (end != stop && *end != '\n' && *end != '\r')
            ++end;
    } else {
        end = static_cast<const char*>(std::memchr(begin, '\n', left));
    }
    ++number_;
    if (!end || end == text_.data() + text_.size()) {
        line = std::string_view(begin, left);
        at_ = text_.size();
        return true;
    }
    std::size_t len = static_cast<std::size_t>(end - begin);
    at_ += len + 1;
    if (*end == '\r' && at_ < text_.size() && text_[at_] == '\n')
        ++at_;
    if (!lone_cr_ && len > 0 && begin[len - 1] == '\r')
        --len;
    line = std::string_view(begin, len);
    return true;
}

std::string line_text(std::size_t number) { return "line " + std::to_string(number); }

bool read_number(const char* begin, const char* end, double& value)
{
    if (begin == end)
        return false;
    const std::from_chars_result r = std::from_chars(begin, end, value);
    if (r.ec == std::errc() && r.ptr == end)
        return std::isfinite(value);
    const std::string token(begin, end);
    char* stop = nullptr;
    value = std::strtod(token.c_str(), &stop);
    return stop == token.c_str() + token.size() && std::isfinite(value);
}

int line_numbers(std::string_view line, double* values, int max)
{
    const char* p = line.data();
    const char* const last = p + line.size();
    int count = 0;
    for (;;) {
        while (p != last && number_blank(*p))
            ++p;
        if (p == last)
            return count;
        const char* const begin = p;
        while (p != last && !number_blank(*p))
            ++p;
        if (count == max || !read_number(begin, p, values[count]))
            return -1;
        ++count;
    }
}

bool blank_line(std::string_view line)
{
    for (char c : line)
        if (!number_blank(c))
            return false;
    return true;
}
