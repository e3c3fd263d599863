#include "farfield/plain_grid.h"

#include <cmath>

#include "farfield/degree_trig.h"
#include "farfield/field_grid.h"
#include "farfield/text_lines.h"
#include "model/constants.h"

// Angles as written: two are one only when they agree to this.
constexpr double grid_angle_tolerance = 1e-6;
// Phases beyond this many degrees carry no usable turn count.
constexpr double grid_phase_limit = 1e9;

bool grid_comment(const std::string& line)
{
    const std::string::size_type first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

far_field read_plain_grid(const std::string& text, const std::string& source, double freq_mhz,
                          time_sign sign)
{
    const std::vector<std::string> lines = text_lines(text);
    std::vector<field_point> points;
    std::vector<double> v;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (grid_comment(lines[i]))
            continue;
        const std::string where = "line " + std::to_string(i + 1);
        if (!line_numbers(lines[i], v) || v.size() != 6)
            throw field_error(source + ": " + where +
                              ": not 6 numbers \"theta phi |E_theta| phase_theta |E_phi| "
                              "phase_phi\"");
        if (v[2] < 0 || v[4] < 0)
            throw field_error(source + ": " + where + ": an amplitude below 0");
        if (std::fabs(v[3]) > grid_phase_limit || std::fabs(v[5]) > grid_phase_limit)
            throw field_error(source + ": " + where + ": a phase out of range");
        points.push_back({v[0], v[1], polar_degrees(v[2], v[3]), polar_degrees(v[4], v[5]), where});
    }
    grid_rules rules{grid_angle_tolerance, false, false, false};
    far_field f = grid_of(std::move(points), source, rules, freq_mhz);
    f.kind = field_kind::grid;
    f.convention = sign;
    f.origin = "the origin of the grid file's coordinates";
    return f;
}
