/*
 * Reads the numbers of a data line and carries dB and phase from line to line. For each field
 * read_field lets number_end mark where the text stops, then converts exactly that stretch. Lines
 * must arrive in file order, because both the carried values and the unwrapped phase build on the
 * line before.
 */
#include "pattern/grammar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

void description_text(const char* piece, char* out)
{
    size_t n = std::min<size_t>(std::strlen(piece), 78);
    std::memcpy(out, piece, n);
    out[n] = '\0';
}

namespace {

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* number_end(const char* s, const char* end)
{
    if (s != end && (*s == '+' || *s == '-'))
        ++s;
    bool digit = false, point = false, exponent = false;
    for (; s != end; ++s) {
        if (is_digit(*s)) {
            digit = true;
        } else if (*s == '.' && !point && !exponent) {
            // A second point ends the number: "1.5.2" reads as 1.5, and the next field starts at
            // ".2".
            point = true;
        } else if ((*s == 'e' || *s == 'E') && digit && !exponent) {
            exponent = true;
            if (s + 1 != end && (s[1] == '+' || s[1] == '-'))
                ++s;
        } else {
            break;
        }
    }
    return s;
}

// The text strtod reads as a whole, where from_chars' reading does not: out
// of range, or nothing of a number.
bool convert_by_strtod(const char* s, const char* end, double& value)
{
    // The copy gives strtod the terminating zero it needs, since the field may be followed by more
    // text.
    const std::string text(s, end);
    char* stop;
    const double v = std::strtod(text.c_str(), &stop);
    // 1e400 becomes infinite and is refused.
    if (stop == text.c_str() || *stop != '\0' || std::isinf(v))
        return false;
    value = v;
    return true;
}

}  // namespace

bool read_field(const char** at, const char* end, double& value)
{
    const char* s = *at;
    while (s != end && is_blank(*s))
        ++s;
    if (s == end)
        return false;
    const char* stop = number_end(s, end);
    *at = stop;
    // from_chars takes a minus sign but no plus.
    const char* digits = *s == '+' ? s + 1 : s;
    double v;
    const std::from_chars_result r = std::from_chars(digits, stop, v);
    // For "1e+" from_chars stops after the 1, short of the marked end, so the field fails instead
    // of reading as 1.
    if (r.ec != std::errc() || r.ptr != stop)
        return convert_by_strtod(s, stop, value);
    value = v;
    return true;
}

bool data_lines::read(const char* piece, int len, double& angle)
{
    const char* at = piece;
    const char* end = piece + len;
    if (!read_field(&at, end, angle))
        return false;
    // A field that does not read keeps its value, and so does every later one.
    if (read_field(&at, end, dB))
        read_field(&at, end, phase);
    // Phase 170 followed by -170 is a step of -340, so a turn is added and the unwrapped phase
    // goes on to 190.
    unwrap();
    return true;
}

void data_lines::take(double line_dB, double line_phase)
{
    dB = line_dB;
    phase = line_phase;
    unwrap();
}

