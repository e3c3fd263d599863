/*
 * Holds the count check and the wording that the readers of cuts and grids have in common.
 * note_radial needs a field whose samples are complete, since it measures the radial part against
 * their peak.
 */
#include "farfield/grasp_common.h"

#include <cmath>

#include "farfield/number_reader.h"
#include "model/fixed_text.h"

// A radial component above this, against the largest field, is noted.
constexpr double radial_note_db = -40.0;

std::string grasp_icomp_refusal(double icomp, const std::string& written)
{
    const std::string n = short_text(icomp);
    if (icomp == std::floor(icomp) && icomp >= 4 && icomp <= 9)
        return "ICOMP " + n +
               " holds amplitudes without phase, and the phase centre and efficiencies need "
               "the phase: write the " + written + " with ICOMP 1 (E_theta, E_phi), 2 (right, "
               "left circular) or 3 (Ludwig-3 co, cross)";
    return "ICOMP " + n + "; only 1 (E_theta, E_phi), 2 (right, left circular) and 3 (Ludwig-3 "
                          "co, cross) are read";
}

void note_radial(far_field& f, double radial, std::size_t line)
{
    double peak = 0.0;
    // fmax passes over a NaN, so one undefined value does not spoil the peak.
    for (const field_sample& s : f.samples)
        for (std::size_t i = 0; i < s.e_theta.size(); ++i)
            peak = std::fmax(peak, std::hypot(std::abs(s.e_theta[i]), std::abs(s.e_phi[i])));
    // -40 dB is a factor of 0.01: with a peak of 2, a radial part of 0.02 or more is noted. The
    // negated tests also turn away NaN, and a zero peak never reaches the division below.
    if (!(radial > 0) || !(peak > 0) || radial < peak * std::pow(10.0, radial_note_db / 20))
        return;
    f.notes.push_back(f.source + ": " + line_text(line) +
                      ": the third (radial) component reaches " +
                      fixed_text(20 * std::log10(radial / peak), 1) +
                      " dB of the largest field; it is left out, as a far field has none");
}

bool whole_in(double v, long low, long high)
{
    // NaN fails the first test and an infinity the range, so a value that passes can be cast to an
    // integer.
    return v == std::floor(v) && v >= low && v <= high;
}
