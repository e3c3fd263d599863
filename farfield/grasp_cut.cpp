/*
 * Reads a GRASP cut file record by record into points, which grid_of then joins into one grid.
 * Each record is a text line that is passed over, a parameter line checked by read_head, and V_NUM
 * value lines that spherical turns into E_theta and E_phi. Negative thetas are folded across the
 * axis, so one cut from -180 to 180 feeds two phi cuts.
 */
#include "farfield/grasp_cut.h"

#include <cmath>

#include "farfield/degree_trig.h"
#include "farfield/field_grid.h"
#include "farfield/text_lines.h"
#include "model/constants.h"
#include "model/fixed_text.h"

// The angles of a cut are worked out from V_INI and V_INC.
constexpr double grasp_angle_tolerance = 1e-6;
// More values than this in one cut are not a field a feed has.
constexpr long max_cut_values = 2 * static_cast<long>(max_theta_values);

namespace {

// line is an index from 0, while messages count from 1.
[[noreturn]] void refuse(const std::string& source, std::size_t line, const std::string& why)
{
    throw field_error(source + ": line " + std::to_string(line + 1) + ": " + why);
}

// NaN and infinities fail as well, so a value that passes can be converted to long.
bool whole(double v, long low, long high)
{
    return v == std::floor(v) && v >= low && v <= high;
}

struct cut_head {
    double v_ini, v_inc, c;
    long v_num;
    int icomp;
};

cut_head read_head(const std::string& line, const std::string& source, std::size_t at)
{
    std::vector<double> v;
    if (!line_numbers(line, v) || v.size() != 7)
        refuse(source, at, "not a cut's line \"V_INI V_INC V_NUM C ICOMP ICUT NCOMP\" of 7 numbers");
    // V_NUM and ICOMP stay 0 until they are checked, because converting an out-of-range double to
    // an integer is undefined.
    cut_head h{v[0], v[1], v[3], 0, 0};
    if (!whole(v[2], 1, max_cut_values))
        refuse(source, at, "V_NUM " + short_text(v[2]) + " is not a count from 1 to " +
                               std::to_string(max_cut_values));
    h.v_num = static_cast<long>(v[2]);
    if (v[5] != 1)
        refuse(source, at, "ICUT " + short_text(v[5]) +
                               "; only spherical polar cuts (ICUT 1) are read");
    if (v[4] != 1 && v[4] != 3)
        refuse(source, at, "ICOMP " + short_text(v[4]) +
                               "; only E_theta, E_phi (1) and Ludwig-3 co, cross (3) are read");
    h.icomp = static_cast<int>(v[4]);
    if (v[6] != 2)
        refuse(source, at, "NCOMP " + short_text(v[6]) + "; only 2 field components are read");
    // A step of 0 would pile all values onto one angle; it does no harm in a cut of one value.
    if (!(h.v_inc != 0 || h.v_num == 1))
        refuse(source, at, "V_INC is 0");
    // Theta runs in a straight line, so checking both ends covers the cut: -180 with step 1 and
    // 361 values ends at 180.
    const double last = h.v_ini + h.v_inc * static_cast<double>(h.v_num - 1);
    if (std::fabs(h.v_ini) > 180 + grasp_angle_tolerance ||
        std::fabs(last) > 180 + grasp_angle_tolerance)
        refuse(source, at, "the cut's theta runs from " + short_text(h.v_ini) + " to " +
                               short_text(last) + ", beyond -180 to 180 degrees");
    if (!(std::fabs(h.c) <= 1e6))
        refuse(source, at, "C " + short_text(h.c) + " is out of range");
    return h;
}

// E_theta, E_phi of the two components at phi (degrees).
void spherical(const cut_head& h, std::complex<double> a, std::complex<double> b,
               std::complex<double>& e_theta, std::complex<double>& e_phi)
{
    if (h.icomp == 1) {
        e_theta = a;
        e_phi = b;
        return;
    }
    // E_co = E_theta cos phi - E_phi sin phi, E_xp = E_theta sin phi + E_phi cos phi.
    double c, s;
    // The inverse of the rotation above: at C = 90, c = 0 and s = 1, so E_theta is the cross-polar
    // value and E_phi is minus the co-polar one.
    cos_sin_degrees(h.c, c, s);
    e_theta = a * c + b * s;
    e_phi = -a * s + b * c;
}

}  // namespace

far_field read_grasp_cut(const std::string& text, const std::string& source, double freq_mhz,
                         time_sign sign)
{
    const std::vector<std::string> lines = text_lines(text);
    std::vector<field_point> points;
    std::size_t i = 0;
    std::vector<double> v;
    for (;;) {
        // Looks ahead only to see whether anything is left. i itself stays put, since a record's
        // text line may be blank and skipping it would take the parameter line for the text.
        std::size_t rest = i;
        while (rest < lines.size() && blank_line(lines[rest]))
            ++rest;
        if (rest == lines.size())
            break;
        if (i + 1 >= lines.size())
            refuse(source, i, "a cut's text line without the line of its parameters");
        const cut_head h = read_head(lines[i + 1], source, i + 1);
        i += 2;
        // i is at most lines.size() here, so the unsigned difference cannot wrap.
        if (lines.size() - i < static_cast<std::size_t>(h.v_num))
            throw field_error(source + ": the file ends after " + std::to_string(lines.size() - i) +
                              " of the cut's " + std::to_string(h.v_num) + " values (line " +
                              std::to_string(i) + ")");
        for (long n = 0; n < h.v_num; ++n, ++i) {
            if (!line_numbers(lines[i], v) || v.size() != 4)
                refuse(source, i, "not 4 numbers, the real and imaginary parts of 2 components");
            std::complex<double> e_theta, e_phi;
            spherical(h, {v[0], v[1]}, {v[2], v[3]}, e_theta, e_phi);
            double theta = h.v_ini + h.v_inc * static_cast<double>(n);
            double phi = h.c;
            // Across the pole both unit vectors point the other way, so both components change
            // sign: theta = -30 at C = 0 becomes theta = 30, phi = 180 with negated values. A
            // theta within the tolerance of 0 is left for grid_of to clamp.
            if (theta < -grasp_angle_tolerance) {
                theta = -theta;
                phi += 180;
                e_theta = -e_theta;
                e_phi = -e_phi;
            }
            points.push_back({theta, phi, e_theta, e_phi, "line " + std::to_string(i + 1)});
        }
    }
    // Cuts at C = 0 and 180 that both run from -180 to 180 give every direction twice, so repeats
    // must be allowed. Folding also leaves theta = 0 only at phi = C and not at C + 180, so the
    // poles must be filled.
    grid_rules rules{grasp_angle_tolerance, true, true};
    far_field f = grid_of(std::move(points), source, rules, freq_mhz);
    f.kind = field_kind::grasp;
    f.convention = sign;
    f.origin = "the origin of the cut file's coordinates";
    return f;
}
