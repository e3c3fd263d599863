/*
 * Carries a feed's two cuts through an offset dish and gathers the figures the outputs read.
 * analyse_offset works in a fixed order, each step using the one before: dish, geometry, resampled
 * fields, aperture field, feed position, then efficiencies, gain and beam at that position.
 * prime_focus_beam instead takes the best row of a finished feed_analysis and computes the beam of
 * a prime-focus dish from it.
 */
#include "feedeff/offset_analysis.h"

#include <algorithm>
#include <cmath>

#include "model/constants.h"
#include "reflector/prime_beam.h"

namespace {

constexpr double phi_step = 3;  // degrees of the feed sphere made from two cuts
constexpr double sweep_half_width = 0.5;  // wavelengths either side of the row's position
constexpr int sweep_steps = 40;
constexpr double light_mm_mhz = 299792.458;  // a wavelength in mm times the frequency in MHz

offset_dish dish_of(const offset_request& r, const dish_setup& dish)
{
    if (r.measured)
        return measured_dish(r.width, r.length, r.depth);
    // Without a measured rim all three lengths must be set, as they are dereferenced unchecked;
    // the diameter comes from the dish setup, the others from the request.
    return {*r.focal, *dish.dish, *r.clearance};
}

}  // namespace

offset_analysis analyse_offset(const cut_pair& cuts, const feedeff_options& opts, bool sweep)
{
    offset_analysis a;
    a.dish = dish_of(opts.offset, opts.dish);
    a.geometry = geometry_of(a.dish, opts.offset.tilt);
    a.fields = resample_feed(cuts.e_plane, cuts.h_plane);
    // The two-cut feed is x- (E-plane in the plane of symmetry) polarised,
    // or circular when asked.
    const offset_aperture ap = reflect_feed(two_cut_sphere(a.fields, opts.offset.sense, phi_step), 0, a.dish,
                                            a.geometry, opts.offset.sense);
    // A given feed position wins over the best one, and the row, beam and sweep all use this z.
    const double z = opts.dish.shift ? *opts.dish.shift : offset_best_position(ap);
    a.row = offset_row_at(ap, z);
    // Aperture efficiency times (pi D) squared, D in wavelengths: 0.7 and D = 10 give -1.55 +
    // 29.94 = 28.39 dBi.
    a.gain_dbi = 10 * std::log10(a.row.aperture) + 20 * std::log10(full_pi * a.dish.dish);
    a.beam = point_beam(offset_points(ap, z));
    a.cross_pol_db = a.beam.figures.cross_h_db;
    // Set for circular polarisation only.
    if (opts.offset.sense == feed_sense::right || opts.offset.sense == feed_sense::left)
        a.beam_squint = a.beam.figures.peak_angle_h;
    if (opts.request.freq_given) {
        a.frequency_mhz = opts.request.freq_mhz;
        a.phase_center_mm = z * light_mm_mhz / opts.request.freq_mhz;
    }
    if (sweep) {
        // The span is cut at the position limits but keeps its 41 points: z = 0.2 runs from -0.3
        // to 0.7 in steps of 0.025 if the limits allow.
        double from = std::max(z - sweep_half_width, -max_feed_position);
        double to = std::min(z + sweep_half_width, max_feed_position);
        for (int i = 0; i <= sweep_steps; ++i)
            a.z.push_back(from + (to - from) * i / sweep_steps);
        a.aperture = offset_aperture_against_position(ap, a.z);
    }
    return a;
}

dish_beam prime_focus_beam(const feed_analysis& a, const dish_setup& dish)
{
    // Needs at least one row, and a dish diameter that is set.
    const efficiency_row& row = a.rows[a.best];
    return ring_beam(prime_rings(a.fields, row.half_angle, *dish.dish, dish.feed_dia,
                                 row.phase_center));
}
