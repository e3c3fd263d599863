/*
 * Analyses a feed in an offset dish, and computes the secondary beam of a prime-focus one.
 * analyse_offset settles the polarisation, brings the feed to a sphere whose linear polarisation
 * lies along x or y, works out the dish in wavelengths and reflects the feed into an aperture.
 * That one aperture then serves the best feed position, the efficiency row, the beam and the
 * optional position sweep. The order matters: a two-cut field must become a sphere before it can
 * be turned, and the turned field replaces the cuts before they are resampled.
 */
#include "dish/offset_analysis.h"

#include <algorithm>
#include <cmath>

#include "dish/dish_lengths.h"
#include "dish/lengths.h"
#include "farfield/bor1.h"
#include "farfield/field_cuts.h"
#include "farfield/field_rotation.h"
#include "model/constants.h"
#include "reflector/prime_beam.h"
#include "reflector/uneven_grid.h"

namespace {

constexpr double phi_step = 3;  // degrees of the feed sphere made from two cuts
constexpr double sweep_half_width = 0.5;  // wavelengths either side of the row's position
// 40 steps over a full width of 1 wavelength give 41 positions 0.025 wavelengths apart.
constexpr int sweep_steps = 40;

// The feed as the offset dish takes it: its sense and, for a slant
// linear one, the angle it is turned by to lie in the plane of symmetry.
struct offset_feed {
    feed_sense sense = feed_sense::x;
    polarisation pol = polarisation::x;
    double linear_deg = 0.0;
};

// --circular's sense, or a field's own polarisation as prime focus takes
// it (--pol, default the strongest on the axis, a slant linear one too).
offset_feed offset_sense(const far_field* grid, const feed_request& opts)
{
    offset_feed feed;
    // Without a field there is no polarisation to detect, so the sense is the option's. With a
    // field, --circular overrides detection and therefore clashes with an explicit --pol.
    if (!grid || opts.offset.circular_given) {
        if (grid && opts.request.pol != polarisation::automatic)
            throw feed_error("--pol " + polarisation_key(opts.request.pol, opts.request.linear_deg) +
                             " and --circular both give the polarisation; --pol alone serves a "
                             "field file");
        feed.sense = opts.offset.sense;
        return feed;
    }
    feed.pol = field_polarisation(*grid, 0, opts.request.pol, opts.request.linear_deg,
                                  feed.linear_deg);
    switch (feed.pol) {
    case polarisation::y: feed.sense = feed_sense::y; break;
    case polarisation::rhcp: feed.sense = feed_sense::right; break;
    case polarisation::lhcp: feed.sense = feed_sense::left; break;
    // A slant linear feed counts as x because analyse_offset turns it by linear_deg into the plane
    // of symmetry.
    default: feed.sense = feed_sense::x; break;
    }
    return feed;
}

void refuse_unless_positive(double wavelengths, const length_value& typed, const char* what)
{
    // Written as a negation so that NaN is refused as well.
    if (!(wavelengths > 0))
        throw feed_error(std::string("the ") + what + " " + typed.text + " is not positive");
}

// Unless the rim was measured, the focal length, the clearance and dish.dish must all be set: they
// are dereferenced here.
offset_dish dish_of(const feed_request& opts, const dish_setup& dish,
                    std::optional<double> freq)
{
    const offset_request& r = opts.offset;
    if (r.measured) {
        const double width = length_in_wavelengths(r.width, "--measured", freq);
        const double length = length_in_wavelengths(r.length, "--measured", freq);
        const double depth = length_in_wavelengths(r.depth, "--measured", freq);
        refuse_unless_positive(width, r.width, "rim width");
        refuse_unless_positive(length, r.length, "rim length");
        refuse_unless_positive(depth, r.depth, "dish depth");
        // Compared in wavelengths, so a width and a length typed in different units still compare
        // correctly; the message quotes them as typed.
        if (width > length)
            throw feed_error("the rim width " + r.width.text + " is larger than its length " +
                             r.length.text + "; the width is the rim's smaller axis");
        return measured_dish(width, length, depth);
    }
    const double focal = length_in_wavelengths(*opts.lengths.focal, "--focal", freq);
    const double clearance = length_in_wavelengths(*r.clearance, "--clearance", freq);
    // The dish's centre lies at clearance + D/2, which may not be negative. With D = 10 a
    // clearance of -6 puts it at -1; the mirror image offered is 6 - 10 = -4, with its centre at
    // +1. NaN fails the comparison, and infinity the second test.
    if (!(clearance >= -*dish.dish / 2) || !std::isfinite(clearance))
        throw feed_error("the clearance " + r.clearance->text +
                         " puts the dish's centre across the axis; its mirror image has the "
                         "clearance " +
                         length_text_like(-clearance - *dish.dish, *r.clearance, freq.value_or(0)));
    return {focal, *dish.dish, clearance};
}

}  // namespace

offset_analysis analyse_offset(const cut_pair& cuts, const far_field* grid,
                               const feed_request& opts, const dish_setup& dish, bool sweep)
{
    offset_analysis a;
    const offset_feed feed = offset_sense(grid, opts);
    a.sense = feed.sense;
    a.pol_auto = grid && !opts.offset.circular_given && opts.request.pol == polarisation::automatic;
    // Two cuts of a field hold its |m| = 1 part: the sphere of it.
    const far_field bor1 = grid && grid->phi.size() == 2 ? two_cut_sphere(*grid, phi_step)
                                                         : far_field();
    if (grid && grid->phi.size() == 2) {
        // From here on grid points to a local sphere, which lives until the function returns.
        grid = &bor1;
        a.two_cut_field = true;
    }
    // A slant linear feed turned about its axis into the plane of symmetry.
    const far_field turned = feed.pol == polarisation::linear ? turned_field(*grid, feed.linear_deg)
                                                              : far_field();
    // A copy, since the cuts of a turned field replace it while the caller's pair stays as it was.
    cut_pair own = cuts;
    // feed.pol becomes linear only where a grid was given, so the grid is there to be turned.
    // After the turn the polarisation is x, and the principal cuts are taken for x.
    if (feed.pol == polarisation::linear) {
        grid = &turned;
        a.linear_deg = feed.linear_deg;
        principal_cuts(turned, 0, polarisation::x, own.e_plane, own.h_plane);
    }
    a.dish = dish_of(opts, dish, cuts.freq_mhz);
    a.geometry = geometry_of(a.dish, opts.offset.tilt);
    a.fields = resample_feed(own.e_plane, own.h_plane);
    a.off_axis = off_axis_peak_of(a.fields);
    // The two-cut feed is x- (E-plane in the plane of symmetry) polarised,
    // or circular when asked; a grid of uneven theta is put on even theta,
    // as the aperture integration takes it.
    far_field held;
    if (!grid)
        held = two_cut_sphere(a.fields, a.sense, phi_step);
    // held is either the sphere made from the two cuts or the room on_even_theta is given for its
    // result, so it must live as long as this reference.
    const far_field& sphere = grid ? on_even_theta(*grid, held) : held;
    const offset_aperture ap = reflect_feed(sphere, 0, a.dish, a.geometry, a.sense);
    // A feed position given by the user wins over the best one, and everything after this uses
    // that z.
    const double z = dish.shift ? *dish.shift : offset_best_position(ap);
    a.row = offset_row_at(ap, z);
    // G = efficiency * (pi D)^2 with D in wavelengths: 0.6 at D = 20 gives -2.2 + 36.0 = 33.7 dBi.
    a.gain_dbi = 10 * std::log10(a.row.aperture) + 20 * std::log10(full_pi * a.dish.dish);
    // For a dish as built the gain is replaced by the one from the total efficiency, not corrected
    // by a further term.
    if (as_built(dish)) {
        efficiency_row factors{};
        factors.aperture = a.row.aperture;
        add_built_factors(factors, dish);
        a.built = factors;
        a.gain_dbi = gain_dbi_of(*factors.total, a.dish.dish);
    }
    a.beam = point_beam(offset_points(ap, z));
    a.cross_pol_db = a.beam.figures.cross_h_db;
    if (a.sense == feed_sense::right || a.sense == feed_sense::left)
        a.beam_squint = a.beam.figures.peak_angle_h;
    if (cuts.freq_mhz) {
        // The position in millimetres needs a wavelength: 0.1 wavelengths at 10000 MHz is about
        // 3.0 mm. Without a frequency both fields stay empty.
        a.frequency_mhz = cuts.freq_mhz;
        a.phase_center_mm = z * wavelength_m(*cuts.freq_mhz) * 1000;
    }
    if (sweep) {
        // Near the limit of feed travel the window is cut short on one side, and the same number
        // of points lies closer together.
        double from = std::max(z - sweep_half_width, -max_feed_position);
        double to = std::min(z + sweep_half_width, max_feed_position);
        for (int i = 0; i <= sweep_steps; ++i)
            a.z.push_back(from + (to - from) * i / sweep_steps);
        // Reuses the aperture already reflected, so the sweep costs no new reflection for each
        // position.
        a.aperture = offset_aperture_against_position(ap, a.z);
    }
    return a;
}

static feed_sense sense_of(polarisation pol)
{
    switch (pol) {
    case polarisation::y: return feed_sense::y;
    case polarisation::rhcp: return feed_sense::right;
    case polarisation::lhcp: return feed_sense::left;
    default: return feed_sense::x;
    }
}

dish_beam prime_focus_beam(const feed_analysis& a, const far_field* field)
{
    // Direct integration needs the full grid, the field itself and a known polarisation; if one is
    // missing, the rings of the two planes are used.
    if (a.full_grid && field && a.pol) {
        try {
            far_field held;
            return point_beam(prime_points(on_even_theta(*field, held), 0, sense_of(*a.pol),
                                           a.best.half_angle, *a.dish.dish, a.dish.feed_dia,
                                           a.best.phase_center));
        } catch (const feed_error& e) {
            // Adds the file and the option to the message, which the integration code is not
            // given.
            throw feed_error(field->source + ": --beam: " + e.what());
        }
    }
    return ring_beam(prime_rings(a.fields, a.best.half_angle, *a.dish.dish, a.dish.feed_dia,
                                 a.best.phase_center));
}
