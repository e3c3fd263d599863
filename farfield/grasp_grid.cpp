#include "farfield/grasp_grid.h"

#include <algorithm>
#include <cmath>

#include "farfield/components.h"
#include "farfield/degree_trig.h"
#include "farfield/field_grid.h"
#include "farfield/grasp_common.h"
#include "farfield/solver_numbers.h"
#include "model/fixed_text.h"

// The grid's angles are worked out from its ends and counts.
constexpr double grid_angle_tolerance = 1e-6;
// The field at a pole is one over phi within this part of the largest.
constexpr double pole_agreement = 1e-4;
// More sets than this are no file of frequencies.
constexpr long max_grid_sets = 10000;

namespace {

using cplx = std::complex<double>;

std::string igrid_refusal(double igrid)
{
    const std::string n = "IGRID " + short_text(igrid);
    if (igrid == 1)
        return n + ": a u-v grid, which holds one hemisphere (theta up to 90 degrees) while "
                   "the power the dish does not catch needs the whole sphere; write the field "
                   "as a theta-phi grid over theta 0 to 180 (IGRID 7)";
    const char* names[] = {"elevation over azimuth", "elevation and azimuth",
                           "azimuth over elevation"};
    if (whole_in(igrid, 4, 6))
        return n + ": an " + names[static_cast<int>(igrid) - 4] +
               " grid; only theta-phi grids (IGRID 7) are read";
    if (igrid == 9 || igrid == 10)
        return n + ": an azimuth-elevation grid of the EDX definition; only theta-phi grids "
                   "(IGRID 7) are read";
    return n + "; only theta-phi grids (IGRID 7) are read";
}

// The lines of the file read one after another.
struct line_reader {
    line_scanner lines;
    const std::string& source;
    std::vector<double> v;

    // The lines given so far.
    std::size_t at() const { return lines.number(); }

    // The next line's numbers, count of them; what names the line.
    const std::vector<double>& numbers(std::size_t count, const std::string& what)
    {
        std::string_view line;
        if (!lines.next(line))
            throw field_error(source + ": the file ends before the line \"" + what + "\" (line " +
                              std::to_string(at() + 1) + ")");
        if (!solver_numbers(line, v) || v.size() != count)
            refuse_line(source, at() - 1,
                        "not the line \"" + what + "\" of " + std::to_string(count) +
                            (count == 1 ? " number" : " numbers"));
        return v;
    }
};

struct grid_head {
    long sets;
    int icomp, ncomp;
};

// The line after "++++": KTYPE, then "NSET ICOMP NCOMP IGRID".
grid_head read_head(line_reader& in)
{
    const double ktype = in.numbers(1, "KTYPE")[0];
    if (ktype != 1)
        refuse_line(in.source, in.at() - 1,
                    "KTYPE " + short_text(ktype) + "; only 1, a grid of field values, is read");
    const std::vector<double>& v = in.numbers(4, "NSET ICOMP NCOMP IGRID");
    const std::size_t at = in.at() - 1;
    if (!whole_in(v[0], 1, max_grid_sets))
        refuse_line(in.source, at,
                    "NSET " + short_text(v[0]) + " is not a count from 1 to " +
                        std::to_string(max_grid_sets));
    if (v[3] != 7)
        refuse_line(in.source, at, igrid_refusal(v[3]));
    if (v[1] != 1 && v[1] != 2 && v[1] != 3)
        refuse_line(in.source, at, grasp_icomp_refusal(v[1], "grid"));
    if (v[2] != 2 && v[2] != 3)
        refuse_line(in.source, at,
                    "NCOMP " + short_text(v[2]) + "; only 2 or 3 field components are read");
    return {static_cast<long>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2])};
}

// One set's grid points as written.
struct grid_set {
    std::size_t line = 0;  // of its "XS YS XE YE", from 0
    std::vector<double> x, y;
    std::vector<cplx> a, b;
    std::vector<std::size_t> point_line;  // from 1
    double radial = 0.0;  // the largest third component, of NCOMP 3
    std::size_t radial_line = 0;
};

double step_of(double start, double end, long count)
{
    return count > 1 ? (end - start) / static_cast<double>(count - 1) : 0.0;
}

grid_set read_set(line_reader& in, const grid_head& head)
{
    grid_set s;
    s.line = in.at();
    const std::vector<double> ends = in.numbers(4, "XS YS XE YE");
    for (double e : ends)
        if (!(std::fabs(e) <= 1e6))
            refuse_line(in.source, s.line, "the grid's end " + short_text(e) + " is out of range");
    const double tol = grid_angle_tolerance;
    if (std::fmin(ends[1], ends[3]) < -180 - tol || std::fmax(ends[1], ends[3]) > 180 + tol)
        refuse_line(in.source, s.line,
                    "theta (Y) runs from " + short_text(ends[1]) + " to " + short_text(ends[3]) +
                        ", beyond -180 to 180 degrees; a theta-phi grid (IGRID 7) has X = phi and "
                        "Y = theta, and a grid with them the other way round is not read");
    const std::vector<double>& c = in.numbers(3, "NX NY KLIMIT");
    const std::size_t count_line = in.at() - 1;
    if (!whole_in(c[0], 1, static_cast<long>(max_phi_values) + 1))
        refuse_line(in.source, count_line,
                    "NX " + short_text(c[0]) + " is not a count from 1 to " +
                        std::to_string(max_phi_values + 1));
    if (!whole_in(c[1], 1, static_cast<long>(max_theta_values)))
        refuse_line(in.source, count_line,
                    "NY " + short_text(c[1]) + " is not a count from 1 to " +
                        std::to_string(max_theta_values));
    if (c[2] != 0 && c[2] != 1)
        refuse_line(in.source, count_line, "KLIMIT " + short_text(c[2]) + "; it is 0 or 1");
    const long nx = static_cast<long>(c[0]), ny = static_cast<long>(c[1]);
    const bool limited = c[2] == 1;
    // Each row's first column (from 0) and count.
    std::vector<long> first(static_cast<std::size_t>(ny), 0), count(static_cast<std::size_t>(ny), nx);
    std::size_t total = 0;
    for (std::size_t j = 0; j < first.size(); ++j) {
        if (limited) {
            const std::vector<double>& r = in.numbers(2, "IS IN");
            if (!whole_in(r[0], 1, nx) || !whole_in(r[1], 0, nx - static_cast<long>(r[0]) + 1))
                refuse_line(in.source, in.at() - 1,
                            "the row's first column " + short_text(r[0]) + " and count " +
                                short_text(r[1]) + " do not lie within its " + std::to_string(nx) +
                                " columns");
            first[j] = static_cast<long>(r[0]) - 1;
            count[j] = static_cast<long>(r[1]);
        }
        total += static_cast<std::size_t>(count[j]);
    }
    const std::size_t start = in.at();
    const double dx = step_of(ends[0], ends[2], nx), dy = step_of(ends[1], ends[3], ny);
    const std::size_t width = 2 * static_cast<std::size_t>(head.ncomp);
    double v[6];
    s.x.reserve(total);
    s.y.reserve(total);
    s.a.reserve(total);
    s.b.reserve(total);
    s.point_line.reserve(total);
    std::size_t done = 0;
    std::string_view line;
    for (std::size_t j = 0; j < first.size(); ++j)
        for (long i = first[j]; i < first[j] + count[j]; ++i, ++done) {
            const bool read = in.lines.next(line);
            if (!read || solver_values(line, v, width) != width) {
                // The file's end, where it comes before the set's, is what is said.
                const std::size_t left =
                    done + read + lines_left(in.lines, total - done - read);
                if (left < total)
                    throw field_error(in.source + ": the file ends after " + std::to_string(left) +
                                      " of the set's " + std::to_string(total) +
                                      " values (line " + std::to_string(start) + ")");
                refuse_line(in.source, in.at() - 1,
                            "not " + std::to_string(width) +
                                " numbers, the real and imaginary parts of " +
                                std::to_string(head.ncomp) + " components");
            }
            s.x.push_back(ends[0] + dx * static_cast<double>(i));
            s.y.push_back(ends[1] + dy * static_cast<double>(j));
            s.a.emplace_back(v[0], v[1]);
            s.b.emplace_back(v[2], v[3]);
            s.point_line.push_back(in.at());
            if (width == 6 && std::hypot(v[4], v[5]) > s.radial) {
                s.radial = std::hypot(v[4], v[5]);
                s.radial_line = in.at();
            }
        }
    return s;
}

// E_x, E_y on the axis of E_theta, E_phi at theta = 0 (c = 1) or 180
// (c = -1) and phi.
void axis_vector(double c, double phi, cplx e_theta, cplx e_phi, cplx& ex, cplx& ey)
{
    double cp, sp;
    cos_sin_degrees(phi, cp, sp);
    ex = c * cp * e_theta - sp * e_phi;
    ey = c * sp * e_theta + cp * e_phi;
}

// The points of one pole must be one direction's field over phi. Where
// they are the same pair in every column instead, they are the phi = 0
// components, and are made the pole's field at each phi.
void check_pole(field_values& v, const std::vector<std::size_t>& at, double pole,
                const std::string& source, double limit)
{
    if (at.size() < 2)
        return;
    const double c = pole == 0 ? 1.0 : -1.0;
    const std::size_t k0 = at.front();
    cplx x0, y0;
    axis_vector(c, v.phi[k0], v.e_theta[k0], v.e_phi[k0], x0, y0);
    std::size_t vector_off = 0, pair_off = 0;
    for (std::size_t k : at) {
        cplx ex, ey;
        axis_vector(c, v.phi[k], v.e_theta[k], v.e_phi[k], ex, ey);
        if (!vector_off && std::abs(ex - x0) + std::abs(ey - y0) > limit)
            vector_off = k + 1;
        if (!pair_off && std::abs(v.e_theta[k] - v.e_theta[k0]) + std::abs(v.e_phi[k] - v.e_phi[k0]) > limit)
            pair_off = k + 1;
    }
    if (!vector_off)
        return;
    if (pair_off) {
        const std::size_t k = vector_off - 1;
        throw field_error(source + ": " + line_text(v.line[k]) + ": the field at theta = " +
                          short_text(pole) + ", phi = " + short_text(v.phi[k]) +
                          " is not the one at phi = " + short_text(v.phi[k0]) + " (" +
                          line_text(v.line[k0]) +
                          "), as one direction's field is; a theta-phi grid (IGRID 7) has "
                          "X = phi and Y = theta, and a grid with them the other way round is "
                          "not read");
    }
    const cplx ex = c * v.e_theta[k0], ey = v.e_phi[k0];
    for (std::size_t k : at) {
        double cp, sp;
        cos_sin_degrees(v.phi[k], cp, sp);
        v.e_theta[k] = c * (ex * cp + ey * sp);
        v.e_phi[k] = -ex * sp + ey * cp;
    }
}

// The smallest written theta above 0; none: 0.
double next_to_pole(const grid_set& s)
{
    double next = 0.0;
    for (double y : s.y)
        if (y > grid_angle_tolerance && (next == 0.0 || y < next))
            next = y;
    return next;
}

// The points of the written row at y, as (x, index), by x.
std::vector<std::pair<double, std::size_t>> row_points(const grid_set& s, double y)
{
    std::vector<std::pair<double, std::size_t>> row;
    for (std::size_t k = 0; k < s.x.size(); ++k)
        if (std::fabs(s.y[k] - y) <= grid_angle_tolerance)
            row.emplace_back(s.x[k], k);
    std::sort(row.begin(), row.end());
    return row;
}

// The circular pairs of the written row at y.
std::vector<pole_pair> row_pairs(const grid_set& s, double y)
{
    std::vector<pole_pair> row;
    for (const std::pair<double, std::size_t>& p : row_points(s, y))
        row.push_back({p.first, s.a[p.second], s.b[p.second]});
    return row;
}

// The circular pairs that tell their basis: those on the axis, where they
// make one vector in it; but where the axis holds one pair in every column
// (Ludwig-3's one vector, or the phi = 0 pair written again) or fewer than
// two, those of the row next to the axis, nearly one vector in it.
std::vector<pole_pair> basis_row(const grid_set& s)
{
    std::vector<pole_pair> axis = row_pairs(s, 0.0);
    double scale = 0.0, spread = 0.0;
    for (const pole_pair& p : axis) {
        scale = std::fmax(scale, std::abs(p.right) + std::abs(p.left));
        spread = std::fmax(spread, std::abs(p.right - axis[0].right) + std::abs(p.left - axis[0].left));
    }
    if (axis.size() >= 2 && spread > pole_agreement * scale)
        return axis;
    const double next = next_to_pole(s);
    return next > 0 ? row_pairs(s, next) : axis;
}

// Whether the rows on either side of the pole, theta = d and -d, make the
// field continuous through it only with the one beyond negated: their
// E_x, E_y as read, over the columns both hold, differ by more than ten
// times what their sums do.
bool beyond_negated(const grid_set& s, const field_values& v)
{
    const double d = next_to_pole(s);
    if (d == 0.0)
        return false;
    const std::vector<std::pair<double, std::size_t>> near = row_points(s, d),
                                                      beyond = row_points(s, -d);
    double apart = 0.0, sum = 0.0;
    for (const std::pair<double, std::size_t>& p : near) {
        auto m = std::lower_bound(beyond.begin(), beyond.end(),
                                  std::make_pair(p.first - grid_angle_tolerance, std::size_t{0}));
        if (m == beyond.end() || std::fabs(m->first - p.first) > grid_angle_tolerance)
            continue;
        const std::size_t a = p.second, b = m->second;
        cplx xa, ya, xb, yb;
        axis_vector(1.0, v.phi[a], v.e_theta[a], v.e_phi[a], xa, ya);
        axis_vector(1.0, v.phi[b], v.e_theta[b], v.e_phi[b], xb, yb);
        apart += std::abs(xa - xb) + std::abs(ya - yb);
        sum += std::abs(xa + xb) + std::abs(ya + yb);
    }
    return 10 * sum < apart;
}

far_field set_field(const grid_set& s, const grid_head& head, const std::string& source,
                    double freq_mhz, time_sign sign)
{
    const double tol = grid_angle_tolerance;
    component_basis basis = head.icomp == 1   ? component_basis::spherical
                            : head.icomp == 3 ? component_basis::ludwig3
                                              : component_basis::circular_spherical;
    if (head.icomp == 2)
        basis = circular_basis(basis_row(s), sign);
    field_values v;
    v.reserve(s.x.size());
    double scale = 0.0;
    std::vector<std::size_t> north, south, folded;
    for (std::size_t k = 0; k < s.x.size(); ++k) {
        double theta = s.y[k], phi = s.x[k];
        // Beyond the pole the components are written in the direction's
        // own theta and phi, not negated; Ludwig-3's are alike in either.
        if (fold_beyond_pole(theta, phi, tol))
            folded.push_back(k);
        cplx e_theta, e_phi;
        spherical_of(basis, sign, phi, s.a[k], s.b[k], e_theta, e_phi);
        if (std::fabs(theta) <= tol)
            north.push_back(k);
        else if (std::fabs(theta - 180) <= tol)
            south.push_back(k);
        // The largest part, within a factor sqrt 2 of the largest field.
        scale = std::max({scale, std::fabs(e_theta.real()), std::fabs(e_theta.imag()),
                          std::fabs(e_phi.real()), std::fabs(e_phi.imag())});
        v.push_back(theta, phi, e_theta, e_phi, s.point_line[k]);
    }
    // Written by another convention, the negated components of the
    // direction, as the field through the pole shows.
    const bool negated = !folded.empty() && basis != component_basis::ludwig3 &&
                         basis != component_basis::circular_ludwig3 && beyond_negated(s, v);
    if (negated)
        for (std::size_t k : folded) {
            v.e_theta[k] = -v.e_theta[k];
            v.e_phi[k] = -v.e_phi[k];
        }
    if (std::isfinite(scale)) {
        check_pole(v, north, 0, source, pole_agreement * scale);
        check_pole(v, south, 180, source, pole_agreement * scale);
    }
    grid_rules rules{tol, true, true, false};
    far_field f = grid_of(std::move(v), source, rules, freq_mhz);
    if (negated)
        f.notes.push_back(source + ": " + line_text(s.line + 1) +
                          ": the rows beyond the pole (theta below 0) hold the negated "
                          "components of the direction each is, not its own: the field is "
                          "continuous through the pole only so, and is read so");
    return f;
}

// Passes the lines up to and with "++++"; false when there is none.
bool pass_plus(line_scanner& lines)
{
    std::string_view line;
    while (lines.next(line))
        if (trimmed(line) == "++++")
            return true;
    return false;
}

}  // namespace

bool grasp_grid_text(std::string_view bytes)
{
    line_scanner lines(bytes.substr(0, 1 << 16), line_ends::lf_or_cr);
    std::string_view line;
    std::vector<double> v;
    return pass_plus(lines) && lines.next(line) && solver_numbers(line, v) && v.size() == 1;
}

far_field read_grasp_grid(const std::string& text, const std::string& source,
                          const std::vector<double>& freq_mhz, time_sign sign)
{
    line_reader in{line_scanner(text, line_ends::lf_or_cr), source, {}};
    if (!pass_plus(in.lines))
        throw field_error(source + ": no line \"++++\" after the grid file's text lines");
    const grid_head head = read_head(in);
    for (long s = 0; s < head.sets; ++s) {
        const std::vector<double>& c = in.numbers(2, "IX IY");
        if (c[0] != 0 || c[1] != 0)
            refuse_line(source, in.at() - 1,
                        "the set's centre IX, IY is " + short_text(c[0]) + ", " + short_text(c[1]) +
                            "; a theta-phi grid is read with the centre 0, 0 only");
    }
    std::vector<grid_set> sets;
    for (long s = 0; s < head.sets; ++s)
        sets.push_back(read_set(in, head));
    std::string_view line;
    while (in.lines.next(line))
        if (!blank_line(line))
            refuse_line(source, in.at() - 1,
                        "more lines after the " + std::to_string(head.sets) +
                            (head.sets == 1 ? " set" : " sets") + " NSET gives");
    const std::size_t n = sets.size();
    if (n > 1 && freq_mhz.size() != n)
        throw field_error(source + ": " + std::to_string(n) +
                          " sets of field values, one frequency each (the second begins at " +
                          line_text(sets[1].line + 1) + "); GRASP names no frequency: give one "
                          "for each set, in order, with --freq F1,F2,..." +
                          (freq_mhz.size() > 1 ? " (" + std::to_string(freq_mhz.size()) +
                                                     " given)"
                                               : ""));
    if (n == 1 && freq_mhz.size() > 1)
        throw field_error(source + ": one set of field values, and --freq gives " +
                          std::to_string(freq_mhz.size()) + " frequencies");
    far_field f;
    for (std::size_t s = 0; s < n; ++s) {
        far_field one = set_field(sets[s], head, source,
                                  freq_mhz.empty() ? std::nan("") : freq_mhz[s], sign);
        if (s == 0) {
            f = std::move(one);
            continue;
        }
        if (one.theta != f.theta || one.phi != f.phi)
            refuse_line(source, sets[s].line,
                        "the set beginning here is not on the first set's grid");
        f.samples.push_back(std::move(one.samples.front()));
    }
    f.kind = field_kind::grasp_grid;
    f.convention = sign;
    const grid_set* worst = &sets.front();
    for (const grid_set& s : sets)
        if (s.radial > worst->radial)
            worst = &s;
    note_radial(f, worst->radial, worst->radial_line);
    f.origin = "the origin of the grid file's coordinates";
    return f;
}
