/*
 * Thins a cut of more than 181 angles to its whole degrees, and fails when the result is not
 * exactly 181 points.
 */
#include "farfield/whole_degrees.h"

#include <cmath>

// NEC-2 prints angles with two decimals.
constexpr double angle_tolerance = 0.005;

static std::vector<cut_point> whole_degrees(const std::vector<cut_point>& points)
{
    std::vector<cut_point> kept;
    // The size of kept is the next degree wanted: after 0, the point 0.5 is skipped and 1 taken.
    // If 1 is missing, 2 never matches and the count stalls, so points must come in rising order.
    for (const cut_point& p : points)
        if (std::fabs(p.theta - static_cast<double>(kept.size())) < angle_tolerance)
            kept.push_back(p);
    return kept;
}

bool keep_whole_degrees(feed_cuts& cuts, std::vector<std::string>& notes, std::string& error)
{
    // The planes are handled in turn, so when the second fails the first may already be thinned
    // and noted.
    for (pattern_cut* cut : {&cuts.e_plane, &cuts.h_plane}) {
        if (cut->points.size() <= talveros_max_points)
            continue;
        const std::string name = "the phi = " + std::to_string(static_cast<int>(cut->phi)) +
                                 " cut at " + frequency_text(cuts.freq_mhz) + " has " +
                                 std::to_string(cut->points.size()) + " angles";
        std::vector<cut_point> kept = whole_degrees(cut->points);
        if (kept.size() != talveros_max_points) {
            error = name + ", and talveros reads at most 181 per file: the whole degrees 0 to " +
                    "180, which the cut does not all hold; give the RP card 181 angles, 0 to " +
                    "180 in 1-degree steps (feedeff --nec2 reads the cut as it is)";
            return false;
        }
        notes.push_back(name + "; talveros reads at most 181, so its file holds the whole " +
                        "degrees 0 to 180");
        cut->points = kept;
    }
    return true;
}
