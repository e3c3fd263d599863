#include "farfield/number_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

bool line_scanner::next(std::string_view& line)
{
    if (at_ >= text_.size())
        return false;
    const char* const begin = text_.data() + at_;
    const std::size_t left = text_.size() - at_;
    // The next LF is looked for again only once it is passed: a text of CR
    // line ends is not searched to its end for every line.
    if (!lf_known_ || lf_ < at_) {
        lf_known_ = true;
        const void* lf = std::memchr(begin, '\n', left);
        lf_ = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data())
                 : text_.size();
    }
    const char* end = lf_ < text_.size() ? text_.data() + lf_ : nullptr;
    if (lone_cr_) {
        const std::size_t before = end ? static_cast<std::size_t>(end - begin) : left;
        const char* cr = static_cast<const char*>(std::memchr(begin, '\r', before));
        if (cr)
            end = cr;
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

// Reads a plain decimal, [-]digits[.digits][(e|E)[sign]digits], from p as
// far as it goes: where it stops. When it is a whole number of at most
// 2^53 times a power of ten within 10^22 either way, exact is true and
// value is one exact product or quotient, rounded once, as strtod rounds
// the decimal.
static inline const char* decimal_prefix(const char* p, const char* end, double& value,
                                         bool& exact)
{
    static const double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    exact = false;
    const bool negative = p != end && *p == '-';
    p += negative;
    const char* const first = p;
    std::uint64_t whole = 0;
    unsigned d;
    while (p != end && (d = static_cast<unsigned char>(*p) - 48u) <= 9) {
        whole = whole * 10 + d;
        ++p;
    }
    long digits = p - first, after_point = 0;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        while (p != end && (d = static_cast<unsigned char>(*p) - 48u) <= 9) {
            whole = whole * 10 + d;
            ++p;
        }
        after_point = p - fraction;
        digits += after_point;
    }
    if (digits == 0 || digits > 19 || whole > (std::uint64_t{1} << 53))
        return p;
    long exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool down = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+'))
            ++p;
        const char* const from = p;
        while (p != end && p - from < 4 && (d = static_cast<unsigned char>(*p) - 48u) <= 9) {
            exponent = exponent * 10 + d;
            ++p;
        }
        if (p == from || p - from == 4)
            return p;
        if (down)
            exponent = -exponent;
    }
    const long ten = exponent - after_point;
    if (ten < -22 || ten > 22)
        return p;
    const double w = static_cast<double>(whole);
    const double v = ten >= 0 ? w * tens[ten] : w / tens[-ten];
    value = negative ? -v : v;
    exact = true;
    return p;
}

static bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A token that is no short decimal: from_chars, and strtod where that
// does not take it whole.
static bool read_other(const char* begin, const char* end, double& value)
{
    const std::from_chars_result r = std::from_chars(begin, end, value);
    if (r.ec == std::errc() && r.ptr == end)
        return std::isfinite(value);
    const std::string token(begin, end);
    char* stop = nullptr;
    value = std::strtod(token.c_str(), &stop);
    return stop == token.c_str() + token.size() && std::isfinite(value);
}

bool read_number(const char* begin, const char* end, double& value)
{
    if (begin == end)
        return false;
    bool exact;
    double v;
    if (decimal_prefix(begin, end, v, exact) == end && exact) {
        value = v;
        return true;
    }
    return read_other(begin, end, value);
}

const char* read_token(const char* p, const char* last, double& value, bool& number)
{
    const char* const begin = p;
    bool exact;
    double v;
    p = decimal_prefix(p, last, v, exact);
    if (exact && (p == last || number_blank(*p))) {
        value = v;
        number = true;
        return p;
    }
    while (p != last && !number_blank(*p))
        ++p;
    // strtod takes a word that begins with a letter for inf or nan at best.
    // The short decimal read above is all read_number would try first.
    number = !letter(*begin) && read_other(begin, p, value);
    return p;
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
        if (count == max)
            return -1;
        bool number;
        p = read_token(p, last, values[count], number);
        if (!number)
            return -1;
        ++count;
    }
}

std::size_t line_count(std::string_view text)
{
    std::size_t n = 1;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
        ++n;
        p = static_cast<const char*>(lf) + 1;
    }
    return n;
}

bool blank_line(std::string_view line)
{
    for (char c : line)
        if (!number_blank(c))
            return false;
    return true;
}
