#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "farfield/number_reader.h"

// A number as field solvers write them: C's forms, and Fortran's with a D
// exponent (1.0D-03) or a three-digit exponent without its letter
// (-7.4885605800-116). False when the token is not one, or not finite.
bool solver_number(std::string_view token, double& value);

// The whitespace-separated numbers of a line, each read by solver_number;
// false when a token is not one.
bool solver_numbers(std::string_view line, std::vector<double>& values);

// The numbers of a line of values into v: C's forms at once, Fortran's
// or a line of other counts by solver_numbers; their count, and v holds
// them only when it is count. other_solver_values takes the lines whose C
// forms are not count numbers.
std::size_t other_solver_values(std::string_view line, double* v, std::size_t count);
inline std::size_t solver_values(std::string_view line, double* v, std::size_t count)
{
    const int n = line_numbers(line, v, static_cast<int>(count));
    return n >= 0 ? static_cast<std::size_t>(n) : other_solver_values(line, v, count);
}

// The lines the scanner has still to give, counting no further than most.
std::size_t lines_left(line_scanner lines, std::size_t most);

// The line without the blanks at its ends.
std::string_view trimmed(std::string_view line);

// The lines of a text (LF, CR LF or a lone CR ends), as views into it.
std::vector<std::string_view> line_views(std::string_view text);

// Throws field_error "source: line N: why", line counted from 0.
[[noreturn]] void refuse_line(const std::string& source, std::size_t line, const std::string& why);
