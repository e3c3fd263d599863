/*
 * Words the position of the best row's feed, adding millimetres only when centre_mm gives them and
 * the best phase centre only when the position was imposed.
 */
#include "feedeff/best_text.h"

#include "model/fixed_text.h"

std::string best_position_text(const feed_analysis& a)
{
    const std::string at = fixed_text(a.best.phase_center, 3) + " wavelengths";
    const std::optional<double> mm = centre_mm(a.best);
    if (!a.imposed_position)
        return "phase centre " + at + (mm ? " (" + fixed_text(*mm, 2) + " mm)" : "");
    return "feed position " + at + " (" + (mm ? fixed_text(*mm, 2) + " mm; " : "") +
           "best phase centre " + fixed_text(a.best_centre, 3) + ")";
}
