#include "farfield/plain_grid.h"

#include <cmath>

#include "farfield/degree_trig.h"
#include "farfield/field_grid.h"
#include "farfield/number_reader.h"
#include "model/constants.h"

// Angles as written: two are one only when they agree to this.
constexpr double grid_angle_tolerance = 1e-6;
// Phases beyond this many degrees carry no usable turn count.
constexpr double grid_phase_limit = 1e9;

static bool comment_line(std::string_view line)
{
    std::string_view::size_type first = 0;
    while (first < line.size() && (line[first] == ' ' || line[first] == '\t'))
        ++first;
    return first == line.size() || line[first] == '#';
}

bool grid_comment(const std::string& line) { return comment_line(line); }

// The file's points as columns, in the order written.
static field_values plain_values(std::string_view text, const std::string& source)
{
    field_values values;
    const std::size_t most = line_count(text);
    values.reserve(most);
    phase_turns turns(2 * most);
    line_scanner lines(text, line_ends::lf_or_cr);
    std::string_view line;
    double v[6];
    while (lines.next(line)) {
        if (comment_line(line))
            continue;
        const std::size_t at = lines.number();
        if (line_numbers(line, v, 6) != 6)
            throw field_error(source + ": " + line_text(at) +
                              ": not 6 numbers \"theta phi |E_theta| phase_theta |E_phi| "
                              "phase_phi\"");
        if (v[2] < 0 || v[4] < 0)
            throw field_error(source + ": " + line_text(at) + ": an amplitude below 0");
        if (std::fabs(v[3]) > grid_phase_limit || std::fabs(v[5]) > grid_phase_limit)
            throw field_error(source + ": " + line_text(at) + ": a phase out of range");
        values.push_back(v[0], v[1], turns.polar(v[2], v[3]), turns.polar(v[4], v[5]), at);
    }
    return values;
}

far_field read_plain_grid(std::string text, const std::string& source, double freq_mhz,
                          time_sign sign)
{
    field_values values = plain_values(text, source);
    // The text is let go before the grid is made beside the columns.
    std::string().swap(text);
    grid_rules rules{grid_angle_tolerance, false, false, false};
    far_field f = grid_of(std::move(values), source, rules, freq_mhz);
    f.kind = field_kind::grid;
    f.convention = sign;
    f.origin = "the origin of the grid file's coordinates";
    return f;
}
