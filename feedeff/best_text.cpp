#include "feedeff/best_text.h"

#include "feedeff/columns.h"
#include "model/fixed_text.h"

std::string best_position_text(const feed_analysis& a)
{
    const efficiency_row& r = a.best;
    const std::string at = fixed_text(r.phase_center, 3) + " wavelengths";
    const std::string mm =
        r.frequency_mhz ? table_value(column_named("phase_center_mm"), r) + " mm" : "";
    if (!a.imposed_position)
        return "phase centre " + at + (mm.empty() ? "" : " (" + mm + ")");
    return "feed position " + at + " (" + (mm.empty() ? "" : mm + "; ") + "best phase centre " +
           fixed_text(a.best_centre, 3) + ")";
}
