/*
 * Judges whether a feed radiates most strongly away from the theta = 0 axis, and words the warning
 * that it does not face the dish. off_axis_peak_of reduces one frequency's fields to a single peak
 * or none. The text functions build on each other: the band note picks the largest peak, adds its
 * frequency and hands both to off_axis_note, which places the level through off_axis_place.
 */
#include "dish/facing.h"

#include <charconv>
#include <cmath>
#include <complex>

#include "dish/lengths.h"
#include "model/constants.h"

namespace {

// The value to one decimal.
std::string one_decimal(double v)
{
    char text[64];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 1);
    return std::string(text, r.ptr);
}

}  // namespace

std::optional<off_axis_peak> off_axis_peak_of(const feed_fields& f)
{
    // Entry 0 of A and B is read as the axis level below, so empty or unequal arrays end here with
    // no peak.
    const std::size_t n = f.theta.size();
    if (n == 0 || f.A.size() != n || f.B.size() != n)
        return std::nullopt;
    struct pattern {
        const char* plane;
        double axis;
        double peak;
        std::size_t at;
    };
    pattern patterns[3] = {{"E-plane", std::norm(f.A[0]), 0, 0},
                           {"H-plane", std::norm(f.B[0]), 0, 0},
                           {"mean over phi", 0, 0, 0}};
    // Without grid power of matching size the third pattern stays at 0, and the test for a
    // positive peak drops it.
    const bool grid = f.grid.power.size() == n;
    if (grid)
        patterns[2].axis = f.grid.power[0];
    for (std::size_t i = 0; i < n; ++i) {
        const double p[3] = {std::norm(f.A[i]), std::norm(f.B[i]), grid ? f.grid.power[i] : 0.0};
        for (int k = 0; k < 3; ++k)
            if (p[k] > patterns[k].peak) {
                // Only a strictly larger value moves the peak, so of equal ones the smallest index
                // stays.
                patterns[k].peak = p[k];
                patterns[k].at = i;
            }
    }
    const double per_rad = 180 / full_pi;
    std::optional<off_axis_peak> found;
    for (const pattern& p : patterns) {
        const double theta = f.theta[p.at] * per_rad;
        // Written as negations so that a NaN is skipped too.
        if (!(p.peak > 0) || !(theta > facing_angle))
            continue;
        // In power, 1e-20 is 200 dB down. An axis at or below that counts as empty and takes a
        // fixed 200 dB, which avoids dividing by zero and still ranks the peak.
        const bool null = !(p.axis > p.peak * 1e-20);
        const double above = null ? 200.0 : 10 * std::log10(p.peak / p.axis);
        if (!(above > facing_margin) || !std::isfinite(above))
            continue;
        if (!found || above > found->above_db)
            found = off_axis_peak{theta, p.plane, above, null};
    }
    return found;
}

std::string off_axis_place(const off_axis_peak& p)
{
    const std::string level = p.axis_null ? "with no field on the axis"
                                          : one_decimal(p.above_db) + " dB above the axis";
    return "theta " + one_decimal(p.theta_deg) + " deg (" + p.plane + "), " + level;
}

std::string off_axis_note(const off_axis_peak& p, const std::string& where)
{
    return "the feed's strongest radiation is at " + off_axis_place(p) + where +
           ": it does not face the dish; does the model point along +z?";
}

const off_axis_at& largest_off_axis(const std::vector<off_axis_at>& peaks)
{
    std::size_t largest = 0;
    for (std::size_t i = 1; i < peaks.size(); ++i)
        if (peaks[i].peak.above_db > peaks[largest].peak.above_db)
            largest = i;
    return peaks[largest];
}

std::string band_off_axis_note(const std::vector<off_axis_at>& peaks, std::size_t frequencies)
{
    const off_axis_at& most = largest_off_axis(peaks);
    std::string where = ", at " + mhz_text(most.freq_mhz) + " MHz";
    // A band of one frequency gets no addition, since the place already names it.
    if (peaks.size() > 1 && peaks.size() == frequencies)
        where += " (off the axis so at all " + std::to_string(frequencies) +
                 " frequencies of the band)";
    else if (peaks.size() < frequencies) {
        where += " (off the axis so at " + std::to_string(peaks.size()) + " of the band's " +
                 std::to_string(frequencies) + " frequencies: ";
        for (std::size_t i = 0; i < peaks.size(); ++i)
            where += (i == 0 ? "" : ", ") + mhz_text(peaks[i].freq_mhz);
        where += " MHz)";
    }
    return off_axis_note(most.peak, where);
}
