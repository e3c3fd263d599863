/*
 * Turns the text of a CST far-field export into a far_field of E_theta and E_phi. The first line
 * is split into names and units, from which a layout of column indices, magnitude kinds and
 * component basis is made; that layout then governs how each data row is read. Rows are first kept
 * as complex pairs in the basis they were written in, since a circular pair's basis is settled
 * from the axis rows, and are converted, folded at the pole and handed to grid_of afterwards.
 * cst_heading recognises the format with the same heading parser.
 */
#include "farfield/cst_farfield.h"

#include <cmath>

#include "farfield/components.h"
#include "farfield/degree_trig.h"
#include "farfield/field_grid.h"
#include "farfield/solver_numbers.h"
#include "model/fixed_text.h"

// CST writes angles with three decimals.
constexpr double cst_angle_tolerance = 1e-4;
// Magnitudes in dB above this are no field.
constexpr double cst_db_limit = 600;
// Phases beyond this many degrees carry no usable turn count.
constexpr double cst_phase_limit = 1e9;

namespace {

using cplx = std::complex<double>;

struct heading {
    std::string name;  // lower case, without spaces: "abs(theta)"
    std::string unit;  // lower case, without spaces: "dbi"
};

// Drops blanks and tabs and lowers ASCII letters, so that headings compare equal however they are
// spaced: "Abs(Theta)" gives "abs(theta)".
std::string squeezed(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t')
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// The headings: each a name and a unit in brackets.
std::vector<heading> headings_of(std::string_view line)
{
    std::vector<heading> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = line.find('[', from);
        if (open == std::string_view::npos)
            break;
        const std::size_t close = line.find(']', open);
        // An empty result means the line is no heading line; an unclosed bracket or text after the
        // last one gives it.
        if (close == std::string_view::npos)
            return {};
        out.push_back({squeezed(line.substr(from, open - from)),
                       squeezed(line.substr(open + 1, close - open - 1))});
        from = close + 1;
    }
    if (!squeezed(line.substr(from)).empty())
        return {};
    return out;
}

// The index of the first heading of that name, or -1, which callers test before using it as an
// index.
int column(const std::vector<heading>& h, const std::string& name)
{
    for (std::size_t i = 0; i < h.size(); ++i)
        if (h[i].name == name)
            return static_cast<int>(i);
    return -1;
}

struct pair_layout {
    const char* first;
    const char* second;
    component_basis basis;  // circular: right first
};

// Tried in this order by layout_of. The first name of a pair becomes component a of spherical_of,
// so right must stand before left.
const pair_layout pair_layouts[] = {
    {"theta", "phi", component_basis::spherical},
    {"horiz", "verti", component_basis::ludwig3},
    {"right", "left", component_basis::circular_spherical},
    {"co", "cross", component_basis::ludwig3},
};

enum class magnitude_kind { db, field, power };

struct layout {
    int theta = -1, phi = -1;
    int abs[2] = {-1, -1}, phase[2] = {-1, -1};
    magnitude_kind magnitude[2] = {magnitude_kind::db, magnitude_kind::db};
    component_basis basis = component_basis::spherical;
};

// The dB test comes first, so that "dbv/m" is read as dB although it contains "v/m". A linear unit
// without "v/m" is still a field when another column of the file has it, and a power otherwise.
magnitude_kind magnitude_of(const std::string& unit, bool field_mode)
{
    if (unit.compare(0, 2, "db") == 0)
        return magnitude_kind::db;
    return field_mode || unit.find("v/m") != std::string::npos ? magnitude_kind::field
                                                               : magnitude_kind::power;
}

layout layout_of(const std::vector<heading>& h, const std::string& source)
{
    layout l;
    l.theta = column(h, "theta");
    l.phi = column(h, "phi");
    if (l.theta < 0 || l.phi < 0)
        throw field_error(source + ": line 1: no \"Theta [deg.]\" and \"Phi [deg.]\" columns");
    bool field_mode = false;
    for (const heading& c : h)
        field_mode = field_mode || c.unit.find("v/m") != std::string::npos;
    for (const pair_layout& p : pair_layouts) {
        const std::string names[2] = {p.first, p.second};
        for (int k = 0; k < 2; ++k) {
            l.abs[k] = column(h, "abs(" + names[k] + ")");
            l.phase[k] = column(h, "phase(" + names[k] + ")");
        }
        // One Abs column is enough to settle on this pair; a column missing from it is then an
        // error, and later pairs are not tried.
        if (l.abs[0] < 0 && l.abs[1] < 0)
            continue;
        for (int k = 0; k < 2; ++k) {
            if (l.abs[k] < 0 || l.phase[k] < 0)
                throw field_error(source + ": line 1: the columns Abs and Phase of " + p.first +
                                  " and " + p.second + " are not all there");
            l.magnitude[k] = magnitude_of(h[static_cast<std::size_t>(l.abs[k])].unit, field_mode);
        }
        l.basis = p.basis;
        return l;
    }
    throw field_error(source + ": line 1: no pair of components with their phases (Abs and "
                               "Phase of Theta and Phi, Horiz and Verti, Left and Right, or Co "
                               "and Cross)");
}

bool dashes(std::string_view line)
{
    bool any = false;
    for (char c : line) {
        if (c == '-')
            any = true;
        else if (c != ' ' && c != '\t')
            return false;
    }
    return any;
}

// The linear |E|: 20 dB gives 10, a power of 4 gives 2, a field value stays as it is.
double magnitude(magnitude_kind kind, double v) 
{
    if (kind == magnitude_kind::db)
        return std::pow(10.0, v / 20);
    return kind == magnitude_kind::field ? v : std::sqrt(v);
}

struct cst_row {
    double theta, phi;
    cplx a, b;
    // Index into the text's lines, from 0; the file's line number is one more.
    std::size_t line;
};

}  // namespace

bool cst_heading(std::string_view line)
{
    const std::vector<heading> h = headings_of(line);
    return column(h, "theta") >= 0 && column(h, "phi") >= 0 &&
           line.find("Abs(") != std::string_view::npos;
}

far_field read_cst_farfield(const std::string& text, const std::string& source, double freq_mhz,
                            time_sign sign)
{
    const std::vector<std::string_view> lines = line_views(text);
    const std::vector<heading> h = lines.empty() ? std::vector<heading>() : headings_of(lines[0]);
    if (h.empty())
        throw field_error(source + ": line 1: not CST's line of column headings");
    const layout l = layout_of(h, source);
    std::vector<cst_row> rows;
    std::vector<double> v;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // A line of dashes is skipped only directly below the headings; further down it fails as a
        // row of numbers.
        if (blank_line(lines[i]) || (i == 1 && dashes(lines[i])))
            continue;
        const std::string where = source + ": line " + std::to_string(i + 1) + ": ";
        // The count must match the headings, since the layout's column indices are used on v
        // unchecked below.
        if (!solver_numbers(lines[i], v) || v.size() != h.size())
            throw field_error(where + "not " + std::to_string(h.size()) +
                              " numbers, one for each heading");
        cplx c[2];
        for (int k = 0; k < 2; ++k) {
            const double m = v[static_cast<std::size_t>(l.abs[k])];
            const double p = v[static_cast<std::size_t>(l.phase[k])];
            // A negative dB value is an ordinary small magnitude, but a negative linear one has no
            // meaning and would make the square root of a power NaN.
            if (l.magnitude[k] == magnitude_kind::db ? m > cst_db_limit : m < 0)
                throw field_error(where + "a magnitude " + short_text(m) + " out of range");
            if (std::fabs(p) > cst_phase_limit)
                throw field_error(where + "a phase out of range");
            c[k] = polar_degrees(magnitude(l.magnitude[k], m), p);
        }
        rows.push_back({v[static_cast<std::size_t>(l.theta)], v[static_cast<std::size_t>(l.phi)],
                        c[0], c[1], i});
    }
    component_basis basis = l.basis;
    // The headings right and left do not tell which linear pair they were formed from, so the rows
    // at theta = 0 decide; with fewer than two of them the basis stays spherical.
    if (basis == component_basis::circular_spherical) {
        std::vector<pole_pair> axis;
        for (const cst_row& r : rows)
            if (std::fabs(r.theta) <= cst_angle_tolerance)
                axis.push_back({r.phi, r.a, r.b});
        basis = circular_basis(axis, sign);
    }
    field_values points;
    points.reserve(rows.size());
    for (const cst_row& r : rows) {
        cplx e_theta, e_phi;
        spherical_of(basis, sign, r.phi, r.a, r.b, e_theta, e_phi);
        double theta = r.theta, phi = r.phi;
        // The conversion above needs phi as written, so folding comes after it. The signs change
        // because the unit vectors reverse: theta = 200, phi = 0 is the direction theta = 160, phi
        // = 180, where both theta and phi vectors point the opposite way.
        if (fold_beyond_pole(theta, phi, cst_angle_tolerance)) {
            e_theta = -e_theta;
            e_phi = -e_phi;
        }
        points.push_back(theta, phi, e_theta, e_phi, r.line + 1);
    }
    grid_rules rules{cst_angle_tolerance, true, false, false};
    far_field f = grid_of(std::move(points), source, rules, freq_mhz);
    f.kind = field_kind::cst;
    f.convention = sign;
    f.origin = "the origin of CST's far-field export";
    return f;
}
