#include "reflector/optimum.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "reflector/golden_section.h"

namespace {

constexpr double max_gap = 5.0;            // degrees between the scanned half-angles
constexpr double angle_tolerance = 0.002;  // degrees; the search's bracket at its end

double aperture_at(const feed_fields& feed, double half_angle, const dish_setup& dish)
{
    return efficiency_at(feed, half_angle, dish).aperture;
}

// The rows' half-angles and aperture efficiencies, rising, with points
// added in every gap wider than max_gap.
std::vector<std::pair<double, double>> scan_of(const feed_fields& feed,
                                               const std::vector<efficiency_row>& rows,
                                               const dish_setup& dish)
{
    std::vector<std::pair<double, double>> known;
    for (const efficiency_row& r : rows)
        known.emplace_back(r.half_angle, r.aperture);
    std::sort(known.begin(), known.end());
    std::vector<std::pair<double, double>> scan;
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (i > 0) {
            const double from = known[i - 1].first, gap = known[i].first - from;
            const int parts = static_cast<int>(std::ceil(gap / max_gap));
            for (int k = 1; k < parts; ++k) {
                double angle = from + gap * k / parts;
                scan.emplace_back(angle, aperture_at(feed, angle, dish));
            }
        }
        scan.push_back(known[i]);
    }
    return scan;
}

}  // namespace

efficiency_row best_half_angle_row(const feed_fields& feed, const std::vector<efficiency_row>& rows,
                                   const dish_setup& dish)
{
    if (rows.empty())
        throw feed_error("there are no rows to search between");
    const std::vector<std::pair<double, double>> scan = scan_of(feed, rows, dish);
    std::size_t best = 0;
    for (std::size_t i = 1; i < scan.size(); ++i)
        if (scan[i].second > scan[best].second)
            best = i;
    const double lo = scan[best > 0 ? best - 1 : 0].first;
    const double hi = scan[std::min(best + 1, scan.size() - 1)].first;
    if (!(hi - lo > angle_tolerance))
        return efficiency_at(feed, scan[best].first, dish);
    // The search within the scanned steps either side of the best.
    double found = golden_maximum([&](double x) { return aperture_at(feed, x, dish); }, lo, hi,
                                  angle_tolerance);
    efficiency_row row = efficiency_at(feed, found, dish);
    if (row.aperture < scan[best].second)
        return efficiency_at(feed, scan[best].first, dish);
    return row;
}
