/*
 * Reads the --vary options into lists of values and numbers the points of the grid they span.
 * read_vary splits one option into a name and either a list or a range, which read_range expands.
 * A grid stores no points: size multiplies the lengths of the lists, and indices and point compute
 * a point from its number. check_grid tests the names and the total, and point_text writes a point
 * for messages.
 */
#include "sweep/grid.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "cli/value_options.h"
#include "model/fixed_text.h"

namespace {

bool identifier(const std::string& s)
{
    // The character tests take an unsigned char, as a negative char would be undefined for them.
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// Empty parts are kept and there is at least one part, so "1,,2" gives three items and the empty
// one goes on to read_number.
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        std::string::size_type at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string::npos ? at : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

// The decimals a number is written to, so that a range's values are those
// typed (0:1:0.1 gives 0.3, not 0.30000000000000004; 1e-3:3:1 gives
// 1.001): the digits after the point less the exponent. -1 for hex, inf
// and nan, or more digits than a double holds.
int decimals_of(const std::string& number)
{
    if (number.find_first_of("nNxXiI") != std::string::npos)
        return -1;
    std::string::size_type e = number.find_first_of("eE");
    std::string mantissa = number.substr(0, e);
    std::string::size_type point = mantissa.find('.');
    long d = point == std::string::npos ? 0 : static_cast<long>(mantissa.size() - point - 1);
    if (e != std::string::npos) {
        const std::string exponent = number.substr(e + 1);
        // The length limit keeps strtol within range.
        if (exponent.size() > 6 || exponent.find_first_not_of("+-0123456789") != std::string::npos)
            return -1;
        // 2.5e1 has one digit after the point less an exponent of 1, so 0 decimals.
        d -= std::strtol(exponent.c_str(), nullptr, 10);
    }
    // 1e3 comes to -3 here and is a whole number.
    if (d < 0)
        d = 0;
    return d <= 15 ? static_cast<int>(d) : -1;
}

bool read_range(const std::string& name, const std::vector<std::string>& parts,
                std::vector<double>& values, std::string& note, std::string& error)
{
    double from = 0, to = 0, step = 0;
    if (!read_number(parts[0], from) || !read_number(parts[1], to) ||
        !read_number(parts[2], step)) {
        error = "--vary " + name + ": FROM:TO:STEP takes three finite numbers";
        return false;
    }
    if (step == 0.0) {
        error = "--vary " + name + ": the step is 0";
        return false;
    }
    double steps = (to - from) / step;
    // A step of the wrong sign makes the quotient negative, while 10:0:-2 gives 5. The small
    // margin allows for rounding, and FROM equal to TO gives 0 steps and one value.
    if (!(steps > -1e-9)) {
        error = "--vary " + name + ": the step " + short_text(step) + " leads away from " +
                short_text(to);
        return false;
    }
    // In doubles 0.3 / 0.1 falls just short of 3; without the margin 0:0.3:0.1 would lose its last
    // value and hold 3 instead of 4.
    double count = std::floor(steps + 1e-9) + 1;
    // Tested while still a double, before the cast to int below, which a huge count would
    // overflow.
    if (!(count <= max_grid_points)) {
        error = "--vary " + name + ": the range holds more than " +
                fixed_text(max_grid_points, 0) + " values";
        return false;
    }
    int decimals = std::max(decimals_of(parts[0]), decimals_of(parts[2]));
    for (int i = 0; i < static_cast<int>(count); ++i) {
        // Computed from the start and not by repeated addition, so rounding errors do not build
        // up.
        double v = from + i * step;
        // Writing the value with the typed decimals and reading it back gives the double nearest
        // to that decimal number.
        if (decimals >= 0)
            read_number(fixed_text(v, decimals), v);
        values.push_back(v);
    }
    // The decimals of TO play no part in the rounding, so a last value that lands on it is set to
    // it exactly. 0:1:0.3 ends at 0.9 and leaves a note, which is no error.
    if (std::fabs(values.back() - to) <= 1e-9 * std::fabs(step))
        values.back() = to;
    else
        note = "--vary " + name + ": the steps of " + parts[2] + " from " + parts[0] +
               " miss " + parts[1] + "; the last value is " + short_text(values.back());
    return true;
}

}  // namespace

bool read_vary(const std::string& text, varied& v, std::string& error)
{
    std::string::size_type eq = text.find('=');
    // Clears values and note left in v from an earlier use.
    v = varied();
    v.name = text.substr(0, eq);
    if (eq == std::string::npos || !identifier(v.name)) {
        error = "--vary takes NAME=FROM:TO:STEP or NAME=V1,V2,... with NAME a letter or _ "
                "followed by letters, digits or _, not '" + text + "'";
        return false;
    }
    std::string rest = text.substr(eq + 1);
    std::vector<std::string> parts = split(rest, ':');
    // Three parts make a range and one part a list, where a single value is a list of one; two or
    // more than three are refused.
    if (parts.size() == 3)
        return read_range(v.name, parts, v.values, v.note, error);
    if (parts.size() != 1) {
        error = "--vary " + v.name + ": a range is FROM:TO:STEP, not '" + rest + "'";
        return false;
    }
    for (const std::string& item : split(rest, ',')) {
        double x = 0;
        if (!read_number(item, x)) {
            error = "--vary " + v.name + ": '" + item + "' is no finite number";
            return false;
        }
        v.values.push_back(x);
    }
    if (v.values.size() > max_grid_points) {
        error = "--vary " + v.name + ": more than " + fixed_text(max_grid_points, 0) + " values";
        return false;
    }
    return true;
}

std::size_t grid::size() const
{
    // With no names the product stays 1: a grid of one point without values.
    std::size_t n = 1;
    for (const varied& v : names)
        n *= v.values.size();
    return n;
}

// The last name varies fastest. With lists of 3 and 4 values, point 7 has 7 % 4 = 3 for the second
// name and 7 / 4 = 1 for the first. The lists must not be empty; read_vary leaves at least one
// value when it succeeds.
std::vector<std::size_t> grid::indices(std::size_t index) const
{
    std::vector<std::size_t> at(names.size());
    for (std::size_t k = names.size(); k-- > 0;) {
        at[k] = index % names[k].values.size();
        index /= names[k].values.size();
    }
    return at;
}

std::vector<double> grid::point(std::size_t index) const
{
    std::vector<std::size_t> at = indices(index);
    std::vector<double> values(names.size());
    for (std::size_t k = 0; k < names.size(); ++k)
        values[k] = names[k].values[at[k]];
    return values;
}

bool check_grid(const grid& g, std::string& error)
{
    // Counted as a double, since a product in size_t could wrap around and pass the limit.
    double points = 1;
    for (std::size_t k = 0; k < g.names.size(); ++k) {
        for (std::size_t j = 0; j < k; ++j)
            if (g.names[j].name == g.names[k].name) {
                error = "--vary " + g.names[k].name + " is given twice";
                return false;
            }
        points *= static_cast<double>(g.names[k].values.size());
    }
    if (points > max_grid_points) {
        error = "the grid holds " + fixed_text(points, 0) + " points; at most " +
                fixed_text(max_grid_points, 0) + " are run";
        return false;
    }
    return true;
}

std::string point_text(const grid& g, const std::vector<double>& values)
{
    std::string text;
    // Gives text such as "a=1, b=2", stopping at the shorter of names and values.
    for (std::size_t k = 0; k < g.names.size() && k < values.size(); ++k)
        text += (k ? ", " : "") + g.names[k].name + "=" + short_text(values[k]);
    return text;
}
