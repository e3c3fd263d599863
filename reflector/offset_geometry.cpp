/*
 * Converts between a rim measured with a ruler, the offset dish it belongs to and the angles and
 * distances seen from the focus. measured_dish yields the dish that geometry_of takes, and both
 * refuse bad input with feed_error before computing. Nothing is kept between calls; angles are
 * radians inside and degrees in the result.
 */
#include "reflector/offset_geometry.h"

#include <cmath>

#include "farfield/plane_cut.h"
#include "model/constants.h"
#include "model/fixed_text.h"

namespace {

constexpr double deg_per_rad = 180 / full_pi;

// NaN fails the comparison and infinity the finite test, so both are refused along with zero and
// negatives.
bool positive(double v) { return v > 0 && std::isfinite(v); }

void refuse_unless_positive(double v, const char* what)
{
    if (!positive(v))
        throw feed_error(std::string("the ") + what + " " + short_text(v) + " is not positive");
}

}  // namespace

offset_dish measured_dish(double width, double length, double depth)
{
    refuse_unless_positive(width, "rim width");
    refuse_unless_positive(length, "rim length");
    refuse_unless_positive(depth, "dish depth");
    if (width > length)
        throw feed_error("the rim width " + short_text(width) + " is larger than its length " +
                         short_text(length) + "; the width is the rim's smaller axis");
    // The rim's projection along the parent axis is a circle of the rim's width, so width over
    // length is the cosine of the rim plane's tilt. Width 60, length 100 and depth 9 give cosine
    // 0.6, focal length 15, centre at 40 and clearance 10.
    const double cos_alpha = width / length;
    const double focal = width * width * width / (16 * depth * length);
    if (!std::isfinite(focal))
        throw feed_error("the dish depth " + short_text(depth) + " is too small for a rim of " +
                         short_text(width) + " by " + short_text(length) +
                         ": its focal length is not a finite number");
    const double tan_alpha = std::sqrt(1 - cos_alpha * cos_alpha) / cos_alpha;
    const double x_c = 2 * focal * tan_alpha;
    return {focal, width, x_c - width / 2};
}

offset_geometry geometry_of(const offset_dish& d, std::optional<double> tilt)
{
    refuse_unless_positive(d.focal, "focal length");
    refuse_unless_positive(d.dish, "dish diameter");
    // Equality passes: the dish is then centred on the parent axis.
    if (!(d.clearance >= -d.dish / 2) || !std::isfinite(d.clearance))
        throw feed_error("the clearance " + short_text(d.clearance) +
                         " puts the dish's centre across the axis; its mirror image has the "
                         "clearance " + short_text(-d.clearance - d.dish));
    if (tilt && !(*tilt >= 0 && *tilt <= 180))
        throw feed_error("the feed tilt " + short_text(*tilt) +
                         " degrees is outside 0 to 180 degrees");
    const double f = d.focal;
    offset_geometry g;
    // A paraboloid point at distance x from the axis is seen at 2 atan(x / 2f); negative clearance
    // gives a negative angle.
    const double lower = 2 * std::atan(d.clearance / (2 * f));
    const double upper = 2 * std::atan((d.clearance + d.dish) / (2 * f));
    const double x_c = d.clearance + d.dish / 2;
    const double alpha = std::atan(x_c / (2 * f));
    g.theta_lower = lower * deg_per_rad;
    g.theta_upper = upper * deg_per_rad;
    g.half_angle = (upper - lower) / 2 * deg_per_rad;
    g.cone_axis = (upper + lower) / 2 * deg_per_rad;
    g.alpha = alpha * deg_per_rad;
    g.centre = 2 * g.alpha;
    g.parent_f_over_d = f / (2 * (d.clearance + d.dish));
    g.equivalent_f_over_d = 1 / (4 * std::tan((upper - lower) / 4));
    g.near_distance = 2 * f / (1 + std::cos(lower));
    g.far_distance = 2 * f / (1 + std::cos(upper));
    g.major_axis = d.dish / std::cos(alpha);
    // Copied unchanged, since reflect_feed compares the two for exact equality.
    g.feed_tilt = tilt ? *tilt : g.cone_axis;
    return g;
}
