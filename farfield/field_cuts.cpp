/*
 * Takes the two principal-plane patterns out of a gridded field. principal_cuts finds the phi
 * index of each plane and the larger peak of the two, then cut_of turns each component into levels
 * below that peak and a continuous phase. Sharing one peak keeps the level difference between the
 * planes.
 */
#include "farfield/field_cuts.h"

#include <algorithm>
#include <cmath>

#include "model/constants.h"
#include "model/fixed_text.h"

// The level given to a zero field, far below anything a feed radiates.
constexpr double zero_level_db = 400;

static std::size_t phi_index(const far_field& f, double phi)
{
    // The match is exact: a grid of 6 cuts (0, 60, 120, ...) has no 90 and is refused.
    for (std::size_t p = 0; p < f.phi.size(); ++p)
        if (f.phi[p] == phi)
            return p;
    throw field_error(f.source + ": the grid has no phi = " + short_text(phi) +
                      " cut for the principal planes");
}

static plane_cut cut_of(const far_field& f, const std::vector<std::complex<double>>& v,
                        std::size_t p, double sign, double peak, const std::string& name)
{
    plane_cut cut;
    cut.source = f.source + ", " + name;
    // Going from e^{+jwt} to e^{-jwt} conjugates the field, which only negates its phase.
    const double turn = f.convention == time_sign::plus_jwt ? -1.0 : 1.0;
    double last = 0.0;
    for (std::size_t t = 0; t < f.theta.size(); ++t) {
        const std::complex<double> e = sign * v[field_index(f, p, t)];
        const double mag = std::abs(e);
        // A zero has no phase; repeating the last one keeps the unwrapping undisturbed.
        double phase = mag > 0 ? turn * std::arg(e) * 180 / full_pi : last;
        // Whole turns come off until the step is at most 180: after 170, a phase of -175 gives
        // round(-345 / 360) = -1 and becomes 185.
        if (t > 0)
            phase -= 360 * std::round((phase - last) / 360);
        last = phase;
        cut.angle.push_back(f.theta[t]);
        cut.db.push_back(mag > 0 ? -20 * std::log10(mag / peak) : zero_level_db);
        cut.phase.push_back(phase);
    }
    return cut;
}

void principal_cuts(const far_field& field, std::size_t sample, polarisation pol, plane_cut& e,
                    plane_cut& h)
{
    const field_sample& s = field.samples.at(sample);
    const bool x = pol == polarisation::x;
    const std::size_t p0 = phi_index(field, 0), p90 = phi_index(field, 90);
    const std::size_t pe = x ? p0 : p90, ph = x ? p90 : p0;
    double peak = 0.0;
    for (std::size_t t = 0; t < field.theta.size(); ++t)
        peak = std::max({peak, std::abs(s.e_theta[field_index(field, pe, t)]),
                         std::abs(s.e_phi[field_index(field, ph, t)])});
    if (!(peak > 0) || !std::isfinite(peak))
        throw field_error(field.source + ": the co-polar field is zero in both principal planes" +
                          "; is --pol right?");
    e = cut_of(field, s.e_theta, pe, 1.0, peak, "E-plane");
    h = cut_of(field, s.e_phi, ph, x ? -1.0 : 1.0, peak, "H-plane");
}
