#include "reflector/optimum.h"

#include <algorithm>
#include <cmath>

#include "reflector/golden_section.h"

namespace {

constexpr double scan_step = 0.5;          // degrees between the scanned half-angles
constexpr double angle_tolerance = 0.001;  // degrees; the search's bracket at its end

}  // namespace

double best_half_angle(const std::function<double(double)>& value, double lo_deg, double hi_deg)
{
    if (!(hi_deg - lo_deg > angle_tolerance))
        return lo_deg;
    const int steps = static_cast<int>(std::ceil((hi_deg - lo_deg) / scan_step));
    const double step = (hi_deg - lo_deg) / steps;
    int best = 0;
    double best_value = -HUGE_VAL;
    for (int i = 0; i <= steps; ++i) {
        double v = value(lo_deg + i * step);
        if (v > best_value) {
            best_value = v;
            best = i;
        }
    }
    // The search within the scanned steps either side of the best.
    double found = golden_maximum(value, lo_deg + std::max(best - 1, 0) * step,
                                  lo_deg + std::min(best + 1, steps) * step, angle_tolerance);
    return value(found) < best_value ? lo_deg + best * step : found;
}

efficiency_row best_half_angle_row(const feed_fields& feed, double lo_deg, double hi_deg,
                                   const dish_setup& dish, std::vector<efficiency_row>* tried)
{
    auto aperture = [&](double x) {
        efficiency_row row = efficiency_at(feed, x, dish);
        if (tried)
            tried->push_back(row);
        return row.aperture;
    };
    return efficiency_at(feed, best_half_angle(aperture, lo_deg, hi_deg), dish);
}
