#pragma once

#include <optional>
#include <vector>

// The first angle off the axis, in degrees, at which a plane's pattern
// (levels in dB on the angles theta, radians, rising from 0) has fallen
// drop dB below its level on the axis, found linearly in dB between grid
// points; none when it never falls that far.
std::optional<double> level_drop_angle(const std::vector<double>& theta,
                                       const std::vector<double>& level_db, double drop);
