/*
 * Finds the half-angle of greatest aperture efficiency, starting from rows already computed. The
 * general search fills wide gaps between samples, brackets the best point and narrows the bracket.
 * The row version runs it on the aperture efficiency and holds on to the latest computed row, so
 * the winner is computed again only when it was not the last angle tried.
 */
#include "reflector/optimum.h"

#include <algorithm>
#include <cmath>

#include "reflector/golden_section.h"

namespace {

constexpr double max_gap = 5.0;            // degrees between the scanned half-angles
constexpr double angle_tolerance = 0.002;  // degrees; the search's bracket at its end

}  // namespace

double best_half_angle(const std::function<double(double)>& value,
                       std::vector<std::pair<double, double>> samples,
                       std::vector<std::pair<double, double>>* tried)
{
    if (samples.empty())
        throw feed_error("there are no rows to search between");
    auto asked = [&](double angle) {
        double v = value(angle);
        if (tried)
            tried->emplace_back(angle, v);
        return v;
    };
    std::sort(samples.begin(), samples.end());
    std::vector<std::pair<double, double>> scan;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i > 0) {
            const double from = samples[i - 1].first, gap = samples[i].first - from;
            // Rounding up keeps steps within max_gap: samples at 10 and 22 give 3 parts, adding 14
            // and 18. Equal angles give 0 parts and add nothing.
            const int parts = static_cast<int>(std::ceil(gap / max_gap));
            for (int k = 1; k < parts; ++k) {
                double angle = from + gap * k / parts;
                scan.emplace_back(angle, asked(angle));
            }
        }
        scan.push_back(samples[i]);
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < scan.size(); ++i)
        if (scan[i].second > scan[best].second)
            best = i;
    // At an end of the scan the bracket is one-sided; a single sample makes lo equal hi and is
    // returned without calling value.
    const double lo = scan[best > 0 ? best - 1 : 0].first;
    const double hi = scan[std::min(best + 1, scan.size() - 1)].first;
    if (!(hi - lo > angle_tolerance))
        return scan[best].first;
    // The search within the scanned steps either side of the best.
    const double found = golden_maximum(asked, lo, hi, angle_tolerance);
    // The refined angle must not lose to the scan's best. Asking for it last also leaves the row
    // that best_half_angle_row holds at found.
    return asked(found) < scan[best].second ? scan[best].first : found;
}

efficiency_row best_half_angle_row(const feed_fields& feed, const std::vector<efficiency_row>& rows,
                                   const dish_setup& dish)
{
    std::vector<std::pair<double, double>> samples;
    for (const efficiency_row& r : rows)
        samples.emplace_back(r.half_angle, r.aperture);
    efficiency_row last{};
    auto aperture = [&](double angle) {
        last = efficiency_at(feed, angle, dish);
        return last.aperture;
    };
    const double found = best_half_angle(aperture, samples);
    return last.half_angle == found ? last : efficiency_at(feed, found, dish);
}
