#include "reflector/band_position.h"

#include <algorithm>
#include <cmath>

#include "model/constants.h"
#include "model/fixed_text.h"
#include "reflector/golden_section.h"

namespace {

constexpr double rad_per_deg = full_pi / 180;
constexpr int scan_points = 41;
constexpr double margin = 0.1;  // wavelengths (the longest) either side of the own centres

double mean_at(const std::vector<band_member>& members, double position)
{
    return mean_aperture(members, {position}).front();
}

}  // namespace

std::vector<double> mean_aperture(const std::vector<band_member>& members,
                                  const std::vector<double>& positions)
{
    std::vector<double> mean(positions.size(), 0.0);
    for (const band_member& m : members) {
        std::vector<double> z;
        for (double p : positions)
            z.push_back(p * m.per_unit);
        std::vector<double> e = aperture_against_position(*m.feed, m.half_angle, m.dish, z);
        for (std::size_t i = 0; i < e.size(); ++i)
            mean[i] += e[i] / static_cast<double>(members.size());
    }
    return mean;
}

double best_band_position(const std::vector<band_member>& members, double tolerance)
{
    if (members.empty())
        throw feed_error("a band needs at least one frequency");
    double lo = members.front().own_centre, hi = lo, reach = 0;
    for (const band_member& m : members) {
        lo = std::min(lo, m.own_centre);
        hi = std::max(hi, m.own_centre);
        reach = std::max(reach, margin / m.per_unit);
    }
    lo -= reach;
    hi += reach;
    // At least scan_points, and no step longer than a quarter of the
    // shortest period 1 / (1 - cos theta0) of the efficiency's ripple.
    double ripple = hi - lo;
    for (const band_member& m : members)
        ripple = std::min(ripple, 1 / ((1 - std::cos(m.half_angle * rad_per_deg)) * m.per_unit));
    // Members whose own centres lie thousands of periods apart (a band over
    // decades of frequency) would take minutes to scan.
    const double ripples = (hi - lo) / ripple;
    if (!(ripples <= max_band_ripples))
        throw feed_error("the band's frequencies have their own phase centres " +
                         short_text(std::round(ripples)) +
                         " ripple periods of the highest frequency apart, more than the " +
                         short_text(max_band_ripples) +
                         " that one feed position is searched over: give a narrower band, or "
                         "the feed position with --shift");
    const int points = std::max(scan_points, static_cast<int>(std::ceil(4 * ripples)) + 1);
    const double step = (hi - lo) / (points - 1);
    std::vector<double> positions;
    for (int i = 0; i < points; ++i)
        positions.push_back(lo + step * i);
    std::vector<double> mean = mean_aperture(members, positions);
    const int best = static_cast<int>(std::max_element(mean.begin(), mean.end()) - mean.begin());
    // The search within the scanned steps either side of the best.
    double found = golden_maximum([&](double x) { return mean_at(members, x); },
                                  positions[std::max(best - 1, 0)],
                                  positions[std::min(best + 1, points - 1)], tolerance);
    return mean_at(members, found) < mean[best] ? positions[best] : found;
}
