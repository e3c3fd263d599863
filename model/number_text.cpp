#include "model/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

namespace {

using fmt = std::ios_base;

// A negative precision means the default one, as for printf's "*".
int effective_precision(std::streamsize precision)
{
    if (precision < 0)
        return 6;
    return static_cast<int>(std::min<std::streamsize>(precision, 1 << 30));
}

char* convert(char* p, char* end, double v, std::chars_format format, int precision)
{
    return std::to_chars(p, end, v, format, precision).ptr;
}

// Gives the text a point, unless it has one already (printf's "#"
// flag): after the digits of the mantissa, before any exponent.
char* ensure_point(char* text, char* end)
{
    if (std::find(text, end, '.') != end)
        return end;
    char* at = std::find_if(text, end, [](char c) { return c == 'e' || c == 'p'; });
    std::memmove(at + 1, at, static_cast<std::size_t>(end - at));
    *at = '.';
    return end + 1;
}

// General notation that keeps its trailing zeros and its point: the
// exponent of v rounded to the digits asked for chooses fixed or
// scientific, as printf's "%#g" does. Where that rounding carries a number
// below 10^digits up to it, glibc's printf keeps no fraction digits
// ("1.e+02" for 99.99 at 2 digits), and so does this.
char* general_with_point(char* p, char* end, double v, int precision)
{
    const int digits = precision == 0 ? 1 : precision;
    char* sci_end = convert(p, end, v, std::chars_format::scientific, digits - 1);
    const char* e = std::find(p, sci_end, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), sci_end, exponent);
    char* last = sci_end;
    if (exponent >= -4 && exponent < digits)
        last = convert(p, end, v, std::chars_format::fixed, digits - 1 - exponent);
    else if (exponent == digits && digits <= 22 && std::fabs(v) < std::pow(10.0, digits))
        last = convert(p, end, v, std::chars_format::scientific, 0);
    return ensure_point(p, last);
}

// Padding to the stream's width: for internal adjustment after the sign,
// or else after a hexadecimal prefix; after the text for left; before it
// otherwise.
void write_padded(std::ostream& out, const char* text, std::size_t len)
{
    const std::streamsize width = out.width();
    out.width(0);
    if (width <= static_cast<std::streamsize>(len)) {
        out.write(text, static_cast<std::streamsize>(len));
        return;
    }
    const std::string fill(static_cast<std::size_t>(width) - len, out.fill());
    const fmt::fmtflags adjust = out.flags() & fmt::adjustfield;
    std::size_t head = 0;
    if (adjust == fmt::internal) {
        if (text[0] == '-' || text[0] == '+')
            head = 1;
        else if (len >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
            head = 2;
    }
    std::string padded;
    if (adjust == fmt::left)
        padded.append(text, len).append(fill);
    else
        padded.append(text, head).append(fill).append(text + head, len - head);
    out.write(padded.data(), static_cast<std::streamsize>(padded.size()));
}

}  // namespace

std::size_t float_text(char* buf, double v, fmt::fmtflags flags, std::streamsize precision)
{
    const int prec = effective_precision(precision);
    char* const end = buf + float_text_room(precision);
    char* p = buf;
    if ((flags & fmt::showpos) && !std::signbit(v))
        *p++ = '+';
    const bool point = (flags & fmt::showpoint) != 0;
    char* last;
    if (!std::isfinite(v)) {
        last = std::to_chars(p, end, v).ptr;
    } else {
        switch (flags & fmt::floatfield) {
        case fmt::fixed:
            last = convert(p, end, v, std::chars_format::fixed, prec);
            if (point)
                last = ensure_point(p, last);
            break;
        case fmt::scientific:
            last = convert(p, end, v, std::chars_format::scientific, prec);
            if (point)
                last = ensure_point(p, last);
            break;
        case fmt::fixed | fmt::scientific:
            if (std::signbit(v))
                *p++ = '-';
            *p++ = '0';
            *p++ = 'x';
            last = std::to_chars(p, end, std::fabs(v), std::chars_format::hex).ptr;
            if (point)
                last = ensure_point(p, last);
            break;
        default:
            if (point)
                last = general_with_point(p, end, v, prec);
            else
                last = convert(p, end, v, std::chars_format::general, prec);
            break;
        }
    }
    // Fixed notation has no capitals, not even for inf and nan.
    if ((flags & fmt::uppercase) && (flags & fmt::floatfield) != fmt::fixed)
        std::transform(buf, last, buf, [](char c) { return static_cast<char>(std::toupper(c)); });
    return static_cast<std::size_t>(last - buf);
}

void put_float(std::ostream& out, double v)
{
    char small[400];
    const std::size_t room = float_text_room(out.precision());
    std::vector<char> large;
    char* buf = small;
    if (room > sizeof small) {
        large.resize(room);
        buf = large.data();
    }
    const std::size_t len = float_text(buf, v, out.flags(), out.precision());
    write_padded(out, buf, len);
}

std::string number_text(double value)
{
    char buf[400];
    return std::string(buf, float_text(buf, value, fmt::dec, 6));
}
