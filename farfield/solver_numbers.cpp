/*
 * Reads the numbers of solver output, quick way first. solver_numbers and the inline solver_values
 * try line_numbers on the whole line; a negative count sends the line on to be split at blanks,
 * with each token going to solver_number, which rewrites Fortran exponents into C's form. The
 * views that trimmed and line_views return point into the caller's text, which must outlive them.
 */
#include "farfield/solver_numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "farfield/far_field.h"

// Longer tokens are not numbers a solver writes.
constexpr std::size_t max_number_chars = 64;
// Lines of up to this many numbers go through the shared reader at once.
constexpr std::size_t fast_numbers = 32;

static bool space(char c) { return number_blank(c); }

static bool whole_token(std::string_view token, double& value)
{
    double v = 0.0;
    if (!read_number(token.data(), token.data() + token.size(), v))
        return false;
    // Written only on success, so a failed try leaves the caller's value alone.
    value = v;
    return true;
}

bool solver_number(std::string_view token, double& value)
{
    if (token.empty())
        return false;
    if (whole_token(token, value))
        return true;
    // This bound protects buf: 64 characters plus the one 'e' that may be inserted make 65, within
    // its 66.
    if (token.size() > max_number_chars)
        return false;
    // Fortran's forms: D for E, or the exponent's sign right after a digit.
    char buf[max_number_chars + 2];
    std::size_t n = 0;
    bool exponent = false;
    // 1.0D-03 becomes 1.0e-03, its minus copied plainly because the exponent is already marked. In
    // -7.5-116 the first sign is at i = 0 and is copied; the second follows a digit and gives
    // -7.5e-116.
    for (std::size_t i = 0; i < token.size(); ++i) {
        char c = token[i];
        if (c == 'D' || c == 'd' || c == 'E' || c == 'e') {
            if (exponent)
                return false;
            exponent = true;
            c = 'e';
        } else if ((c == '+' || c == '-') && i > 0 && !exponent &&
                   ((token[i - 1] >= '0' && token[i - 1] <= '9') || token[i - 1] == '.')) {
            exponent = true;
            buf[n++] = 'e';
        }
        buf[n++] = c;
    }
    // Without an exponent buf equals the token, which has already failed.
    return exponent && whole_token(std::string_view(buf, n), value);
}

bool solver_numbers(std::string_view line, std::vector<double>& values)
{
    // C's forms by the shared reader; Fortran's, or a long line, token by token.
    values.resize(fast_numbers);
    const int n = line_numbers(line, values.data(), static_cast<int>(fast_numbers));
    if (n >= 0) {
        values.resize(static_cast<std::size_t>(n));
        return true;
    }
    // Drops the 32 slots made for the quick try. If a token fails further on, values keeps those
    // read before it.
    values.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && space(line[i]))
            ++i;
        if (i == line.size())
            break;
        std::size_t end = i;
        while (end < line.size() && !space(line[end]))
            ++end;
        double v = 0.0;
        if (!solver_number(line.substr(i, end - i), v))
            return false;
        values.push_back(v);
        i = end;
    }
    return true;
}

// 0 is returned for an unreadable line as well as for one without numbers. v is written only when
// the count matches, so compare the result with count before using v.
std::size_t other_solver_values(std::string_view line, double* v, std::size_t count)
{
    std::vector<double> all;
    if (!solver_numbers(line, all))
        return 0;
    if (all.size() == count)
        std::copy(all.begin(), all.end(), v);
    return all.size();
}

// The scanner is taken by value, so the caller's own position does not move.
std::size_t lines_left(line_scanner lines, std::size_t most)
{
    std::size_t n = 0;
    std::string_view line;
    while (n < most && lines.next(line))
        ++n;
    return n;
}

std::string_view trimmed(std::string_view line)
{
    std::size_t a = 0, b = line.size();
    while (a < b && space(line[a]))
        ++a;
    // Stopping at a makes a line of blanks an empty view.
    while (b > a && space(line[b - 1]))
        --b;
    return line.substr(a, b - a);
}

std::vector<std::string_view> line_views(std::string_view text)
{
    std::vector<std::string_view> lines;
    // One more than the line feeds, for a last line without an end; lone CR ends are not counted,
    // so the vector may still grow.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    line_scanner scanner(text, line_ends::lf_or_cr);
    std::string_view line;
    while (scanner.next(line))
        lines.push_back(line);
    return lines;
}

void refuse_line(const std::string& source, std::size_t line, const std::string& why)
{
    throw field_error(source + ": line " + std::to_string(line + 1) + ": " + why);
}
