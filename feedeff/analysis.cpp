/*
 * Computes a feed's efficiency rows over a set of half-angles, the best half-angle among them and,
 * on request, the aperture efficiency against the feed position. The two cuts are resampled once,
 * and all later steps work on those fields. The rows come first because the search for the best
 * one takes them, and the sweep is then centred on what it found. A field on a grid is reduced to
 * two cuts and goes the same way.
 */
#include "feedeff/analysis.h"

#include <algorithm>
#include <cmath>

#include "farfield/field_cuts.h"
#include "feedeff/lengths.h"
#include "model/constants.h"
#include "reflector/optimum.h"

// The feed-position sweep of the plot: this far either side of the
// phase centre, within the positions the analysis takes, in this many
// steps.
constexpr double sweep_half_width = 0.5;  // wavelengths
constexpr int sweep_steps = 40;

std::vector<double> row_half_angles(const std::vector<double>& f_over_d)
{
    std::vector<double> angles;
    if (f_over_d.empty()) {
        for (int a = 20; a <= 90; a += 5)
            angles.push_back(a);
    }
    for (double fd : f_over_d)
        angles.push_back(half_angle_of(fd));
    return angles;
}

static std::size_t nearest_row(const std::vector<efficiency_row>& rows, double half_angle)
{
    // The first of equally near rows wins. The rows must not be empty for the index to be valid;
    // row_half_angles always gives at least one.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (std::fabs(rows[i].half_angle - half_angle) <
            std::fabs(rows[nearest].half_angle - half_angle))
            nearest = i;
    return nearest;
}

feed_analysis analyse_feed(const cut_pair& cuts, const dish_setup& dish,
                           const std::vector<double>& f_over_d, bool sweep)
{
    feed_analysis a;
    a.fields = resample_feed(cuts.e_plane, cuts.h_plane);
    a.e_db_negative = cuts.e_db_negative;
    a.h_db_negative = cuts.h_db_negative;
    a.freq_mhz = cuts.freq_mhz;
    a.dish = dish;
    for (double angle : row_half_angles(f_over_d)) {
        a.rows.push_back(efficiency_at(a.fields, angle, dish));
        a.rows.back().frequency_mhz = a.freq_mhz;
    }
    a.best = best_half_angle_row(a.fields, a.rows, dish);
    a.best.frequency_mhz = a.freq_mhz;
    a.nearest = nearest_row(a.rows, a.best.half_angle);
    a.imposed_position = dish.shift.has_value();
    a.best_centre = a.best.phase_center;
    // With an imposed position the best row was computed at that position. The feed's own centre
    // therefore needs another run at the same half-angle, with the shift taken off a copy of the
    // dish.
    if (a.imposed_position) {
        dish_setup free = dish;
        free.shift.reset();
        a.best_centre = efficiency_at(a.fields, a.best.half_angle, free).phase_center;
    }
    if (!sweep)
        return a;
    // Near a position limit only that side is cut, so the steps get shorter while their number
    // stays.
    double from = std::max(a.best.phase_center - sweep_half_width, -max_feed_position);
    double to = std::min(a.best.phase_center + sweep_half_width, max_feed_position);
    // Both ends are included, which makes 41 positions, 0.025 wavelengths apart when nothing is
    // cut.
    for (int i = 0; i <= sweep_steps; ++i)
        a.z.push_back(from + (to - from) * i / sweep_steps);
    a.aperture = aperture_against_position(a.fields, a.best.half_angle, dish, a.z);
    return a;
}

std::optional<double> centre_mm(const efficiency_row& row)
{
    if (!row.frequency_mhz)
        return std::nullopt;
    // Wavelengths to millimetres: 0.2 of a 0.03 m wavelength is 6 mm.
    return row.phase_center * wavelength_m(*row.frequency_mhz) * 1000;
}

feed_analysis analyse_field(const far_field& field, polarisation pol, const dish_setup& dish,
                            const std::vector<double>& f_over_d, bool sweep)
{
    cut_pair cuts;
    principal_cuts(field, 0, pol, cuts.e_plane, cuts.h_plane);
    // The frequency stays unset when the first sample's is NaN or infinite, and centre_mm then
    // gives none.
    if (!field.samples.empty() && std::isfinite(field.samples.front().freq_mhz))
        cuts.freq_mhz = field.samples.front().freq_mhz;
    return analyse_feed(cuts, dish, f_over_d, sweep);
}
