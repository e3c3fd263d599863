#include "reflector/half_angle_search.h"

#include <algorithm>
#include <cmath>

#include "farfield/plane_cut.h"

namespace {

const double golden = (std::sqrt(5.0) - 1) / 2;

}  // namespace

double best_half_angle(const std::function<double(double)>& value,
                       const std::vector<double>& angles, const std::vector<double>& values)
{
    if (angles.empty() || angles.size() != values.size())
        throw feed_error("there are no rows to search between");
    std::size_t best = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] > values[best])
            best = i;
    double lo = angles[best], hi = angles[best];
    for (double a : angles) {
        if (a < angles[best] && (lo == angles[best] || a > lo))
            lo = a;
        if (a > angles[best] && (hi == angles[best] || a < hi))
            hi = a;
    }
    double a = hi - golden * (hi - lo), b = lo + golden * (hi - lo);
    double fa = value(a), fb = value(b);
    while (hi - lo > half_angle_resolution) {
        if (fa >= fb) {
            hi = b;
            b = a;
            fb = fa;
            a = hi - golden * (hi - lo);
            fa = value(a);
        } else {
            lo = a;
            a = b;
            fa = fb;
            b = lo + golden * (hi - lo);
            fb = value(b);
        }
    }
    const double found = fa >= fb ? a : b;
    return std::max(fa, fb) > values[best] ? found : angles[best];
}
