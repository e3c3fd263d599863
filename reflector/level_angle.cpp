/*
 * Walks a pattern outward from the axis to its first crossing of a level and interpolates the
 * angle there.
 */
#include "reflector/level_angle.h"

#include <algorithm>

#include "model/constants.h"

std::optional<double> level_drop_angle(const std::vector<double>& theta,
                                       const std::vector<double>& level_db, double drop)
{
    std::size_t n = std::min(theta.size(), level_db.size());
    if (n == 0)
        return std::nullopt;
    double target = level_db[0] - drop;
    for (std::size_t i = 1; i < n; ++i) {
        if (level_db[i] > target)
            continue;
        // Levels 0, -4, -12 at 0, 10, 20 degrees with drop 10 give t = 0.75, so 17.5 degrees.
        double t = (level_db[i - 1] - target) / (level_db[i - 1] - level_db[i]);
        return (theta[i - 1] + t * (theta[i] - theta[i - 1])) * 180.0 / full_pi;
    }
    return std::nullopt;
}
