/*
 * Turns one sample of a far field into the text of a cut file, a title line, a line of grid
 * numbers and a block of values for each phi. A two-cut field is first made a sphere, on which
 * grasp_cut_text calls itself. The theta steps are checked before a character is written, so a
 * field that cannot be written gives an exception and no partial text.
 */
#include "farfield/grasp_writer.h"

#include <cmath>
#include <sstream>

#include "farfield/bor1.h"
#include "farfield/cuts.h"
#include "model/fixed_text.h"

// The phi step of a two-cut field written as a sphere.
constexpr double bor1_phi_step = 5.0;
// Theta steps that differ by less than this (degrees) are one step.
constexpr double even_tolerance = 1e-9;

static bool two_cut(const far_field& f)
{
    return f.phi.size() == 2 && f.phi[0] == 0 && f.phi[1] == 90;
}

// The name on one line, in printable ASCII.
static std::string line_safe(const std::string& name)
{
    std::string s = name;
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            c = '?';
    return s;
}

static std::string value_text(std::complex<double> v)
{
    // Adding 0.0 makes a negative zero a plain one, so that no "-0" is written.
    return short_text(v.real() + 0.0) + ' ' + short_text(v.imag() + 0.0);
}

std::string grasp_cut_text(const far_field& field, std::size_t sample)
{
    if (sample >= field.samples.size())
        throw field_error(field.source + ": no field to write");
    if (two_cut(field))
        return grasp_cut_text(two_cut_sphere(field, bor1_phi_step), sample);
    const std::vector<double>& theta = field.theta;
    const std::size_t nt = theta.size();
    if (nt < 2)
        throw field_error(field.source + ": a cut needs at least 2 theta values");
    // The mean step over the whole span: 181 values from 0 to 180 give 180 / 180 = 1.
    const double step = (theta.back() - theta.front()) / static_cast<double>(nt - 1);
    // Each step may differ from the mean by 1e-9 * 180 = 1.8e-7 degrees.
    for (std::size_t t = 1; t < nt; ++t)
        if (std::fabs(theta[t] - theta[t - 1] - step) > even_tolerance * 180)
            throw field_error(field.source + ": the theta values are not evenly spaced (" +
                              short_text(theta[t - 1]) + " to " + short_text(theta[t]) +
                              "); a GRASP cut needs even steps");
    const field_sample& s = field.samples[sample];
    // Conjugating both components takes a phasor from one time convention to the other.
    const bool turn = field.convention != grasp_written_sign;
    std::ostringstream out;
    for (std::size_t p = 0; p < field.phi.size(); ++p) {
        out << "Field of " << line_safe(field.source) << ", " << frequency_text(s.freq_mhz)
            << (grasp_written_sign == time_sign::plus_jwt ? ", e^{+jwt}" : ", e^{-jwt}")
            << ", phi = " << short_text(field.phi[p]) << '\n';
        out << short_text(theta.front()) << ' ' << short_text(step) << ' ' << nt << ' '
            << short_text(field.phi[p]) << " 1 1 2\n";
        for (std::size_t t = 0; t < nt; ++t) {
            std::complex<double> et = s.e_theta[field_index(field, p, t)];
            std::complex<double> ep = s.e_phi[field_index(field, p, t)];
            if (turn) {
                et = std::conj(et);
                ep = std::conj(ep);
            }
            out << value_text(et) << ' ' << value_text(ep) << '\n';
        }
    }
    return out.str();
}
