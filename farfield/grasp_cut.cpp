/*
 * Turns the text of a cut file into a far_field with one sample for each set of cuts. read_records
 * parses and checks the records, sets_of divides them where a C comes again, and set_field turns
 * each set into E_theta and E_phi on a grid. read_grasp_cut then pairs the sets with the
 * frequencies in file order and joins their samples on the first set's grid. Radial parts travel
 * only as each cut's largest size, for a note once the samples are joined.
 */
#include "farfield/grasp_cut.h"

#include <algorithm>
#include <cmath>

#include "farfield/components.h"
#include "farfield/field_grid.h"
#include "farfield/grasp_common.h"
#include "farfield/number_reader.h"
#include "farfield/solver_numbers.h"
#include "model/constants.h"
#include "model/fixed_text.h"

// The angles of a cut are worked out from V_INI and V_INC.
constexpr double grasp_angle_tolerance = 1e-6;
// More values than this in one cut are not a field a feed has.
constexpr long max_cut_values = 2 * static_cast<long>(max_theta_values);

namespace {

using cplx = std::complex<double>;

// A cut's checked parameters, angles in degrees. The count and codes become integers only after
// read_head has tested them as doubles.
struct cut_head {
    double v_ini, v_inc, c;
    long v_num;
    int icomp, ncomp;
    std::size_t line;  // of the text line, from 0
};

std::string icomp_refusal(double icomp) { return grasp_icomp_refusal(icomp, "cuts"); }

// at is the index from 0 of the parameter line, so the text line stored in the head is at - 1. The
// tests run before any value is read, and later code relies on them for array sizes and for the
// choice of basis.
cut_head read_head(std::string_view line, const std::string& source, std::size_t at)
{
    std::vector<double> v;
    if (!solver_numbers(line, v) || v.size() != 7)
        refuse_line(source, at,
                    "not a cut's line \"V_INI V_INC V_NUM C ICOMP ICUT NCOMP\" of 7 numbers");
    // C is the fourth number, after V_NUM. The zeros are filled in below as each number passes its
    // test.
    cut_head h{v[0], v[1], v[3], 0, 0, 0, at - 1};
    if (!whole_in(v[2], 1, max_cut_values))
        refuse_line(source, at,
                    "V_NUM " + short_text(v[2]) + " is not a count from 1 to " +
                        std::to_string(max_cut_values));
    h.v_num = static_cast<long>(v[2]);
    if (v[5] == 2)
        refuse_line(source, at,
                    "ICUT 2: conical cuts (theta fixed); feedeff needs spherical polar "
                    "cuts (ICUT 1, phi fixed)");
    if (v[5] != 1)
        refuse_line(source, at,
                    "ICUT " + short_text(v[5]) + "; only spherical polar cuts (ICUT 1) are read");
    if (v[4] != 1 && v[4] != 2 && v[4] != 3)
        refuse_line(source, at, icomp_refusal(v[4]));
    h.icomp = static_cast<int>(v[4]);
    if (v[6] != 2 && v[6] != 3)
        refuse_line(source, at,
                    "NCOMP " + short_text(v[6]) + "; only 2 or 3 field components are read");
    h.ncomp = static_cast<int>(v[6]);
    // Without a step all values would fall on one theta; a single value needs none.
    if (!(h.v_inc != 0 || h.v_num == 1))
        refuse_line(source, at, "V_INC is 0");
    const double last = h.v_ini + h.v_inc * static_cast<double>(h.v_num - 1);
    // V_INC may be negative, so either end can be the lower one.
    const double low = std::fmin(h.v_ini, last), high = std::fmax(h.v_ini, last);
    // The whole run must fit one of the two ranges: -180 to 180 and 0 to 360 pass, but -10 to 350
    // fits neither and is refused.
    const bool centred = low >= -180 - grasp_angle_tolerance && high <= 180 + grasp_angle_tolerance;
    const bool turn = low >= -grasp_angle_tolerance && high <= 360 + grasp_angle_tolerance;
    if (!centred && !turn)
        refuse_line(source, at,
                    "the cut's theta runs from " + short_text(h.v_ini) + " to " + short_text(last) +
                        ", beyond -180 to 180 and 0 to 360 degrees");
    // Written as a negation so that NaN is refused too.
    if (!(std::fabs(h.c) <= 1e6))
        refuse_line(source, at, "C " + short_text(h.c) + " is out of range");
    return h;
}

struct cut_record {
    cut_head head;
    // Both hold V_NUM values once the record is read; index n belongs to theta V_INI + n V_INC.
    std::vector<cplx> a, b;  // the two components, as written
    double radial = 0.0;     // the largest third component, of NCOMP 3
    // Counted from 1, unlike head.line; 0 while no radial part was found.
    std::size_t radial_line = 0;
};

// True when the lines the scanner has still to give are all blank.
bool rest_blank(line_scanner lines)
{
    std::string_view line;
    // The scanner was passed by value, so looking ahead leaves the caller's place in the file
    // unchanged.
    while (lines.next(line))
        if (!blank_line(line))
            return false;
    return true;
}

// left is the number of value lines the file does hold for this cut.
[[noreturn]] void refuse_short_cut(const std::string& source, std::size_t left, long v_num,
                                   std::size_t first)
{
    throw field_error(source + ": the file ends after " + std::to_string(left) +
                      " of the cut's " + std::to_string(v_num) + " values (line " +
                      std::to_string(first) + ")");
}

// The records of the file, read line by line. Line indices count from 0.
std::vector<cut_record> read_records(std::string_view text, const std::string& source)
{
    std::vector<cut_record> records;
    line_scanner lines(text, line_ends::lf_or_cr);
    std::string_view line;
    double v[6];
    for (;;) {
        const std::size_t i = lines.number();
        // A blank line ends the file only when nothing but blank lines follows; otherwise it is
        // taken as a cut's empty text line.
        if (!lines.next(line) || (blank_line(line) && rest_blank(lines)))
            break;
        if (!lines.next(line))
            refuse_line(source, i, "a cut's text line without the line of its parameters");
        cut_record r;
        r.head = read_head(line, source, i + 1);
        const cut_head& h = r.head;
        // From 0 this is the index of the first value line. Read as a number from 1 it is the
        // parameter line, which is the one refuse_short_cut names.
        const std::size_t first = i + 2;
        // A real and an imaginary part for each component: 4 or 6 numbers, which fit v.
        const std::size_t count = 2 * static_cast<std::size_t>(h.ncomp);
        // read_head has bounded V_NUM, so a wrong count cannot ask for unlimited memory.
        r.a.reserve(static_cast<std::size_t>(h.v_num));
        r.b.reserve(static_cast<std::size_t>(h.v_num));
        for (long n = 0; n < h.v_num; ++n) {
            const std::size_t done = static_cast<std::size_t>(n);
            if (!lines.next(line))
                refuse_short_cut(source, done, h.v_num, first);
            if (solver_values(line, v, count) != count) {
                // The file's end, where it comes before the cut's, is what is said.
                const std::size_t wanted = static_cast<std::size_t>(h.v_num) - done - 1;
                // With V_NUM 10 and the fault after 3 good lines, 6 more are wanted; if 4 are
                // left, the message says the file ends after 3 + 1 + 4 = 8 values.
                const std::size_t left = lines_left(lines, wanted);
                if (left < wanted)
                    refuse_short_cut(source, done + 1 + left, h.v_num, first);
                refuse_line(source, first + done,
                            "not " + std::to_string(count) +
                                " numbers, the real and imaginary parts of " +
                                std::to_string(h.ncomp) + " components");
            }
            r.a.emplace_back(v[0], v[1]);
            r.b.emplace_back(v[2], v[3]);
            // With two components v[4] and v[5] are never filled, so count is tested first. The
            // strict comparison keeps the earliest line among equals.
            if (count == 6 && std::hypot(v[4], v[5]) > r.radial) {
                r.radial = std::hypot(v[4], v[5]);
                r.radial_line = first + done + 1;
            }
        }
        records.push_back(std::move(r));
    }
    return records;
}

// Worked out from n each time, not by adding steps, so rounding does not build up along the cut.
double theta_of(const cut_head& h, long n) { return h.v_ini + h.v_inc * static_cast<double>(n); }

// The basis of a set's ICOMP 2 cuts, by their values on the axis.
component_basis set_basis(const std::vector<cut_record>& set, time_sign sign)
{
    std::vector<pole_pair> axis;
    for (const cut_record& r : set) {
        // The components of the other codes are not circular pairs and would mislead the choice.
        if (r.head.icomp != 2)
            continue;
        for (long n = 0; n < r.head.v_num; ++n)
            if (std::fabs(theta_of(r.head, n)) <= grasp_angle_tolerance)
                axis.push_back({r.head.c, r.a[static_cast<std::size_t>(n)],
                                r.b[static_cast<std::size_t>(n)]});
    }
    return circular_basis(axis, sign);
}

// Converts one set of cuts to a field. The basis is picked for each cut, so a set may mix ICOMP
// codes; the circular one is settled once beforehand, from all of the set's ICOMP 2 cuts together.
far_field set_field(const std::vector<cut_record>& set, const std::string& source,
                    double freq_mhz, time_sign sign)
{
    const component_basis circular = set_basis(set, sign);
    field_values points;
    std::size_t total = 0;
    for (const cut_record& r : set)
        total += r.a.size();
    points.reserve(total);
    for (const cut_record& r : set) {
        const cut_head& h = r.head;
        const component_basis basis = h.icomp == 1   ? component_basis::spherical
                                      : h.icomp == 3 ? component_basis::ludwig3
                                                     : circular;
        for (long n = 0; n < h.v_num; ++n) {
            const std::size_t k = static_cast<std::size_t>(n);
            cplx e_theta, e_phi;
            // The components are converted with the cut's own C, before folding changes phi.
            spherical_of(basis, sign, h.c, r.a[k], r.b[k], e_theta, e_phi);
            double theta = theta_of(h, n);
            double phi = h.c;
            // Beyond the pole the unit vectors of theta and phi both point the opposite way, so
            // both components change sign. Theta -30 on the cut C = 0 becomes theta 30, phi 180,
            // with the pair negated.
            if (fold_beyond_pole(theta, phi, grasp_angle_tolerance)) {
                e_theta = -e_theta;
                e_phi = -e_phi;
            }
            points.push_back(theta, phi, e_theta, e_phi, h.line + 3 + k);
        }
    }
    grid_rules rules{grasp_angle_tolerance, true, true, true};
    return grid_of(std::move(points), source, rules, freq_mhz);
}

// The records split into sets: a cut whose C a set holds begins the next.
std::vector<std::vector<cut_record>> sets_of(std::vector<cut_record> records)
{
    // Starting with one empty set keeps back() valid, and lets the caller recognise a file without
    // cuts by an empty first set.
    std::vector<std::vector<cut_record>> sets(1);
    for (cut_record& r : records) {
        bool again = false;
        // Cuts with C 0, 90, 0, 90 make two sets of two. Only the current set is searched, as each
        // new set starts afresh.
        for (const cut_record& s : sets.back())
            again = again || std::fabs(s.head.c - r.head.c) <= grasp_angle_tolerance;
        if (again)
            sets.emplace_back();
        sets.back().push_back(std::move(r));
    }
    return sets;
}

// A note where the radial components of NCOMP 3, which a far field has not,
// are not small beside the field.
void radial_note(const std::vector<std::vector<cut_record>>& sets, far_field& f)
{
    // Stays null when no cut has a radial part, and then no note is made. One note covers all the
    // sets, naming the line of the largest.
    const cut_record* worst = nullptr;
    for (const std::vector<cut_record>& set : sets)
        for (const cut_record& r : set)
            if (r.radial > 0 && (!worst || r.radial > worst->radial))
                worst = &r;
    if (worst)
        note_radial(f, worst->radial, worst->radial_line);
}

}  // namespace

far_field read_grasp_cut(const std::string& text, const std::string& source,
                         const std::vector<double>& freq_mhz, time_sign sign)
{
    const std::vector<std::vector<cut_record>> sets = sets_of(read_records(text, source));
    if (sets.front().empty())
        throw field_error(source + ": no field values");
    const std::size_t n = sets.size();
    // A single set may go without a frequency, but several cannot be told apart without one each.
    if (n > 1 && freq_mhz.size() != n)
        throw field_error(
            source + ": " + std::to_string(n) + " sets of cuts, one frequency each (the second " +
            "begins at " + line_text(sets[1].front().head.line + 1) + ", where phi = " +
            short_text(sets[1].front().head.c) + " comes again); GRASP names no frequency: " +
            "give one for each set, in order, with --freq F1,F2,..." +
            (freq_mhz.size() > 1 ? " (" + std::to_string(freq_mhz.size()) + " given)" : ""));
    if (n == 1 && freq_mhz.size() > 1)
        throw field_error(source + ": one set of cuts, and --freq gives " +
                          std::to_string(freq_mhz.size()) + " frequencies");
    far_field f;
    for (std::size_t s = 0; s < n; ++s) {
        // NaN marks the frequency as unknown, which can happen only with a single set.
        far_field one = set_field(sets[s], source, freq_mhz.empty() ? std::nan("") : freq_mhz[s],
                                  sign);
        if (s == 0) {
            f = std::move(one);
            continue;
        }
        // The samples share the theta and phi of f, so a set on other angles could not be indexed
        // by them. The comparison is exact, without a tolerance.
        if (one.theta != f.theta || one.phi != f.phi || one.other_phi != f.other_phi)
            throw field_error(source + ": " + line_text(sets[s].front().head.line + 1) +
                              ": the set of cuts beginning here is not on the first set's grid");
        f.samples.push_back(std::move(one.samples.front()));
    }
    f.kind = field_kind::grasp;
    f.convention = sign;
    // Comes after the loop because the peak it compares with is taken over the samples of all the
    // sets.
    radial_note(sets, f);
    f.origin = "the origin of the cut file's coordinates";
    return f;
}

far_field read_grasp_cut(const std::string& text, const std::string& source, double freq_mhz,
                         time_sign sign)
{
    // A frequency that is not finite becomes an empty list, the other overload's form of unknown.
    return read_grasp_cut(text, source,
                          std::isfinite(freq_mhz) ? std::vector<double>{freq_mhz}
                                                  : std::vector<double>{},
                          sign);
}

std::optional<time_sign> stated_time_sign(const std::string& text)
{
    // Without a newline find gives npos, and substr then takes the whole text.
    const std::string first = text.substr(0, text.find('\n'));
    if (first.find("e^{+jwt}") != std::string::npos)
        return time_sign::plus_jwt;
    if (first.find("e^{-jwt}") != std::string::npos)
        return time_sign::minus_jwt;
    return std::nullopt;
}
