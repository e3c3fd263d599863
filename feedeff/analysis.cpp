#include "feedeff/analysis.h"

#include <algorithm>

#include "farfield/field_cuts.h"
#include "model/constants.h"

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

feed_analysis analyse_feed(const cut_pair& cuts, const dish_setup& dish,
                           const std::vector<double>& f_over_d, bool sweep)
{
    feed_analysis a;
    a.fields = resample_feed(cuts.e_plane, cuts.h_plane);
    a.e_db_negative = cuts.e_db_negative;
    a.h_db_negative = cuts.h_db_negative;
    for (double angle : row_half_angles(f_over_d))
        a.rows.push_back(efficiency_at(a.fields, angle, dish));
    a.best = best_row(a.rows);
    a.imposed_position = dish.shift.has_value();
    a.best_centre = a.rows[a.best].phase_center;
    if (a.imposed_position) {
        dish_setup free = dish;
        free.shift.reset();
        a.best_centre = efficiency_at(a.fields, a.rows[a.best].half_angle, free).phase_center;
    }
    if (!sweep)
        return a;
    const efficiency_row& best = a.rows[a.best];
    double from = std::max(best.phase_center - sweep_half_width, -max_feed_position);
    double to = std::min(best.phase_center + sweep_half_width, max_feed_position);
    for (int i = 0; i <= sweep_steps; ++i)
        a.z.push_back(from + (to - from) * i / sweep_steps);
    a.aperture = aperture_against_position(a.fields, best.half_angle, dish, a.z);
    return a;
}

feed_analysis analyse_field(const far_field& field, polarisation pol, const dish_setup& dish,
                            const std::vector<double>& f_over_d, bool sweep)
{
    cut_pair cuts;
    principal_cuts(field, 0, pol, cuts.e_plane, cuts.h_plane);
    return analyse_feed(cuts, dish, f_over_d, sweep);
}
