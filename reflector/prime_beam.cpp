/*
 * Turns a feed's field into the aperture distribution of a prime-focus dish in two ways:
 * prime_rings builds weighted rings from the two plane fields itself, while prime_points hands a
 * gridded field to the offset-dish code as a dish centred on its axis.
 */
#include "reflector/prime_beam.h"

#include <cmath>

#include "model/constants.h"
#include "reflector/integrals.h"

aperture_rings prime_rings(const feed_fields& feed, double half_angle_deg, double dish,
                           std::optional<double> feed_dia, double z)
{
    const double theta0 = half_angle_deg * full_pi / 180;
    const double focal = dish * f_over_d_of(half_angle_deg);
    // A ray at theta meets the aperture at radius 2 * focal * tan(theta / 2), so this is the angle
    // whose radius is half of feed_dia.
    const double blocked = feed_dia ? 2 * std::atan(*feed_dia / (4 * focal)) : 0.0;
    const std::size_t n = feed.theta.size();
    // The step supposes that feed.theta runs evenly from 0 to pi.
    const double h = full_pi / static_cast<double>(n - 1);
    const std::vector<double> w = integral_weights(n, h, blocked, theta0);
    aperture_rings a;
    a.diameter = dish;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double theta = feed.theta[i];
        const double r = 2 * focal * std::tan(theta / 2);
        const std::complex<double> turn = std::polar(1.0, -2 * full_pi * z * (1 - std::cos(theta)));
        a.r.push_back(r);
        a.c0.push_back(-0.5 * (feed.A[i] + feed.B[i]) * (r * w[i]) * turn);
        a.c2.push_back(-0.5 * (feed.A[i] - feed.B[i]) * (r * w[i]) * turn);
        a.power += w[i] * std::sin(theta) * full_pi * (std::norm(feed.A[i]) + std::norm(feed.B[i]));
    }
    return a;
}

aperture_points prime_points(const far_field& feed, std::size_t s, feed_sense sense,
                             double half_angle_deg, double dish, std::optional<double> feed_dia,
                             double z)
{
    // The edge at -dish / 2 centres the aperture on the axis.
    const offset_dish d{dish * f_over_d_of(half_angle_deg), dish, -dish / 2};
    const double shadow = feed_dia ? 2 * std::atan(*feed_dia / (4 * d.focal)) * 180 / full_pi : 0.0;
    return offset_points(reflect_feed(feed, s, d, geometry_of(d, std::nullopt), sense, shadow), z);
}
