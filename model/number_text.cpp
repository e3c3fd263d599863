#include "model/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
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

using u128 = unsigned __int128;

constexpr std::uint64_t powers_of_ten[] = {
    1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u,
    10000000000u, 100000000000u, 1000000000000u, 10000000000000u, 100000000000000u,
    1000000000000000u, 10000000000000000u, 100000000000000000u, 1000000000000000000u,
    10000000000000000000u};
constexpr int max_fast_decimals = 19;

// 10^-5 to 10^16, the negative powers as near as a double gets.
constexpr double tens[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
                           1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

// The decimal exponent of a (from 1e-4 to below 1e15), or one off where
// a lies within a rounding of a power of ten.
int decimal_exponent(double a)
{
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int binary = static_cast<int>(bits >> 52) - 1023;  // a in [2^binary, 2^(binary + 1))
    int x = (binary * 78913) >> 18;                          // floor(binary * log10(2))
    if (a >= tens[x + 6])
        ++x;
    return x;
}

// |v| * 10^decimals, the exact product split at the units: the whole part
// into *whole, and -1, 0 or 1 as the rest is below, at or above one half.
// False where the whole part would not fit 64 bits; nothing is stored then.
bool scaled(double v, int decimals, std::uint64_t* whole, int* rest)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (mantissa == 0 && biased == 0) {
        *whole = 0;
        *rest = -1;
        return true;
    }
    if (biased != 0)
        mantissa |= std::uint64_t{1} << 52;
    const int shift = 1075 - (biased == 0 ? 1 : biased);  // |v| = mantissa / 2^shift
    if (shift <= 0 || shift >= 128)
        return false;
    const u128 product = u128{mantissa} * powers_of_ten[decimals];
    const u128 quotient = product >> shift;
    if (quotient >> 64 != 0)
        return false;
    const u128 remainder = product - (quotient << shift);
    const u128 half = u128{1} << (shift - 1);
    *whole = static_cast<std::uint64_t>(quotient);
    *rest = remainder < half ? -1 : remainder > half ? 1 : 0;
    return true;
}

// How many digits n has.
int digit_count(std::uint64_t n)
{
    const int bits = 64 - __builtin_clzll(n | 1);
    const int guess = (bits * 1233) >> 12;  // floor(log10(2^bits)) or one less
    return guess + (n >= powers_of_ten[guess] ? 1 : 0);
}

// "00" to "99".
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// n units of 10^-decimals in fixed notation: the whole digits, a point
// and the decimals if any. Written from the last digit back, two at a time.
char* put_fixed_digits(char* p, std::uint64_t n, int decimals)
{
    const int digits = std::max(digit_count(n), decimals + 1);
    char* const end = p + digits + (decimals > 0 ? 1 : 0);
    char* q = end;
    int left = decimals;
    for (; left >= 2; left -= 2, n /= 100) {
        q -= 2;
        std::memcpy(q, digit_pairs + 2 * (n % 100), 2);
    }
    if (left == 1) {
        *--q = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (decimals > 0)
        *--q = '.';
    for (; q - p >= 2; n /= 100) {
        q -= 2;
        std::memcpy(q, digit_pairs + 2 * (n % 100), 2);
    }
    if (q != p)
        *--q = static_cast<char>('0' + n);
    return end;
}

// v rounded to whole units of 10^-decimals, as printf rounds: to the
// nearest, a tie to even. False where that does not fit 64 bits.
bool rounded(double v, int decimals, std::uint64_t* n)
{
    int rest;
    if (decimals > max_fast_decimals || !scaled(v, decimals, n, &rest))
        return false;
    if (rest > 0 || (rest == 0 && (*n & 1) != 0))
        ++*n;
    return true;
}

// Fixed notation: to_chars' digits, made without it where the rounded
// number fits 64 bits.
char* fixed_text(char* p, char* end, double v, int decimals)
{
    std::uint64_t n;
    if (!rounded(v, decimals, &n))
        return convert(p, end, v, std::chars_format::fixed, decimals);
    if (std::signbit(v))
        *p++ = '-';
    return put_fixed_digits(p, n, decimals);
}

// General notation without a kept point: where the exponent of v rounded
// to the digits asked for is from -4 to below that count, fixed notation
// without trailing zeros, made without to_chars if it fits 64 bits.
char* general_text(char* p, char* end, double v, int precision)
{
    const int digits = precision == 0 ? 1 : precision;
    const double a = std::fabs(v);
    if (a == 0.0) {
        if (std::signbit(v))
            *p++ = '-';
        *p++ = '0';
        return p;
    }
    if (digits <= 15 && a >= 1e-4 && a < 1e15) {
        // The exponent of a is the one whose scaling by 10^(digits - 1 - x)
        // leaves a whole part of exactly digits digits.
        int x = decimal_exponent(a);
        for (int tries = 0; tries < 3; ++tries) {
            const int decimals = digits - 1 - x;
            std::uint64_t whole;
            int rest;
            if (decimals < 0 || decimals > max_fast_decimals || !scaled(a, decimals, &whole, &rest))
                break;
            if (whole < powers_of_ten[digits - 1]) {
                --x;
                continue;
            }
            if (whole >= powers_of_ten[digits]) {
                ++x;
                continue;
            }
            std::uint64_t n = whole;
            if (rest > 0 || (rest == 0 && (n & 1) != 0))
                ++n;
            int shown = decimals;
            if (n == powers_of_ten[digits]) {  // rounded up to the next power
                if (x + 1 >= digits)
                    break;
                n /= 10;
                --shown;
            }
            if (std::signbit(v))
                *p++ = '-';
            while (shown > 0 && n % 10 == 0) {  // no trailing zeros, nor a bare point
                n /= 10;
                --shown;
            }
            return put_fixed_digits(p, n, shown);
        }
    }
    return convert(p, end, v, std::chars_format::general, precision);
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
            last = fixed_text(p, end, v, prec);
            if (point && prec == 0)  // any decimals come after a point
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
                last = general_text(p, end, v, prec);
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
