#include "feedeff/best_text.h"

#include "model/fixed_text.h"

std::string best_position_text(const feed_analysis& a)
{
    const std::string at = fixed_text(a.rows[a.best].phase_center, 3);
    if (!a.imposed_position)
        return "phase centre " + at + " wavelengths";
    return "feed position " + at + " wavelengths (best phase centre " +
           fixed_text(a.best_centre, 3) + ")";
}
