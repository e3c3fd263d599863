#include "reflector/optimum.h"

#include <algorithm>
#include <cmath>

#include "reflector/golden_section.h"

namespace {

constexpr double scan_step = 0.5;          // degrees between the scanned half-angles
constexpr double angle_tolerance = 0.001;  // degrees; the search's bracket at its end

double aperture_at(const feed_fields& feed, double half_angle, const dish_setup& dish)
{
    return efficiency_at(feed, half_angle, dish).aperture;
}

}  // namespace

efficiency_row best_half_angle_row(const feed_fields& feed, double lo_deg, double hi_deg,
                                   const dish_setup& dish)
{
    if (!(hi_deg - lo_deg > angle_tolerance))
        return efficiency_at(feed, lo_deg, dish);
    const int steps = static_cast<int>(std::ceil((hi_deg - lo_deg) / scan_step));
    const double step = (hi_deg - lo_deg) / steps;
    int best = 0;
    double best_value = -1;
    for (int i = 0; i <= steps; ++i) {
        double v = aperture_at(feed, lo_deg + i * step, dish);
        if (v > best_value) {
            best_value = v;
            best = i;
        }
    }
    // The search within the scanned steps either side of the best.
    double found = golden_maximum([&](double x) { return aperture_at(feed, x, dish); },
                                  lo_deg + std::max(best - 1, 0) * step,
                                  lo_deg + std::min(best + 1, steps) * step, angle_tolerance);
    efficiency_row row = efficiency_at(feed, found, dish);
    if (row.aperture < best_value)
        return efficiency_at(feed, lo_deg + best * step, dish);
    return row;
}
