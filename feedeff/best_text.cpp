#include "feedeff/best_text.h"

#include <optional>

#include "model/fixed_text.h"

// The position z of the row in millimetres, or nothing without a
// frequency.
static std::optional<double> mm_of(const efficiency_row& at, double z)
{
    efficiency_row row = at;
    row.phase_center = z;
    return centre_mm(row);
}

std::string best_position_text(const feed_analysis& a)
{
    const efficiency_row& best = a.best;
    const std::string at = fixed_text(best.phase_center, 3) + " wavelengths";
    const std::optional<double> mm = mm_of(best, best.phase_center);
    if (!a.imposed_position)
        return "phase centre " + at + (mm ? " (" + fixed_text(*mm, 2) + " mm)" : "");
    const std::optional<double> centre_mm = mm_of(best, a.best_centre);
    return "feed position " + at + " (" + (mm ? fixed_text(*mm, 2) + " mm; " : "") +
           "best phase centre " + fixed_text(a.best_centre, 3) +
           (centre_mm ? ", " + fixed_text(*centre_mm, 2) + " mm" : "") + ")";
}
