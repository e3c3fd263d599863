#include "sweep/sweep_result.h"

#include <cstring>

std::optional<double> goal_value(const sweep_result& s, const point_result& p)
{
    if (p.over_limit)
        return std::nullopt;
    for (const metric_column& c : s.columns)
        if (std::strcmp(c.format.key, s.goal->key) == 0)
            return metric_value(c, p);
    return std::nullopt;
}

std::optional<std::size_t> best_point(const sweep_result& s)
{
    std::optional<std::size_t> best;
    std::optional<double> top;
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        std::optional<double> v = goal_value(s, s.points[i]);
        if (v && (!top || *v > *top)) {
            best = i;
            top = v;
        }
    }
    return best;
}
