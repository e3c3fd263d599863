#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The values one --vary gives a name.
struct varied {
    std::string name;
    std::vector<double> values;
    std::string note;  // of a range whose steps miss its TO
};

// Grids of more points than this are refused.
constexpr double max_grid_points = 100000;

// Reads NAME=FROM:TO:STEP or NAME=V1,V2,...; false, with a message in
// error, when the name is no identifier, a number does not read or is
// not finite, the step is 0 or points away from TO, or the range holds
// more than max_grid_points values. A range's values are rounded to the
// decimals FROM and STEP are written with, in any number syntax.
bool read_vary(const std::string& text, varied& v, std::string& error);

// The product of the names' values: the last name changes fastest.
struct grid {
    std::vector<varied> names;
    std::size_t size() const;
    std::vector<double> point(std::size_t index) const;
    std::vector<std::size_t> indices(std::size_t index) const;
};

// False, with a message in error, when a name comes twice or the grid
// would hold more than max_grid_points points.
bool check_grid(const grid& g, std::string& error);

// "spacing=58, disc=208"
std::string point_text(const grid& g, const std::vector<double>& values);
